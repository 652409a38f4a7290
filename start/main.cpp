// MarkReckon: scores multiple-choice exam answer sheets.
// This process links no widget and no printer module: help, version, the PDF and the scoring
// commands run in it; the window and the printers are loaded from a module of their own.
#include "base/OutputFile.h"
#include "base/ProgramInfo.h"
#include "cli/ScoringArgs.h"
#include "cli/ScoringCommands.h"
#include "print/FaceLookup.h"
#include "start/CommandLine.h"
#include "start/PrintRun.h"
#include "start/ProcessSetup.h"
#include "start/StartPlatform.h"
#include "start/WindowLoader.h"
#include "strings/MarkReckonInfo.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {
// A PDF from the command line builds no widget and failures go to stderr. Where the faces are found
// without Qt's font database no platform starts either.
int RunPdfPrint(int argc, char* argv[]) {
    std::optional<CPlatformStartGuard> guard;
    if (PdfFacesNeedGuiApplication())
        guard.emplace(argc, argv); // a platform starts: one that cannot is named
    const std::unique_ptr<QCoreApplication> app = MakePdfApplication(argc, argv);
    guard.reset();
    SetUpApplication();
    // Qt has taken out its own options but those of the widgets (-style); names keep their bytes
    // (QCoreApplication::arguments would not).
    CCommandLineInfo cmdInfo = ParseCommandLine(WithoutQtOptions(ProgramArguments(argc, argv)));
    return RunPrintCommand(
        cmdInfo,
        [](const QString& text) {
            WriteText(stderr, ErrorCaption() + QStringLiteral(": ") + text + QLatin1Char('\n'));
        },
        nullptr, [](const QString& text) { WriteText(stderr, text + QLatin1Char('\n')); });
}

// Help or version on standard output; a write that fails (a full disk, a closed pipe) is no success.
int Show(const QString& text, const QString& failure) {
    if (WriteText(stdout, text))
        return 0;
    WriteText(stderr, failure + QLatin1Char('\n'));
    return 1;
}

int RunMain(int argc, char* argv[]) {
    IgnoreFileSizeSignal();
    SetProgramInfo(MarkReckonProgramInfo());
    UsePlatformPdfFaces();
    // Qt's options in one form for Qt and for the program alike; the strings live as long as the process.
    static std::vector<std::string> args = SplitQtOptionValues(argc, argv);
    static std::vector<char*> argPointers;
    for (std::string& arg : args)
        argPointers.push_back(arg.data());
    argPointers.push_back(nullptr);
    argc = static_cast<int>(args.size());
    argv = argPointers.data();
    // Help, version, the scoring commands and wrong arguments need no display.
    const QStringList raw = ProgramArguments(argc, argv);
    const CCommandLineInfo early = ParseCommandLine(WithoutQtOptions(raw));
    // Everything but the window and its printers answers on the console.
    if (early.m_nShellCommand != CCommandLineInfo::FileNew &&
        early.m_nShellCommand != CCommandLineInfo::FileOpen &&
        early.m_nShellCommand != CCommandLineInfo::FilePrint &&
        early.m_nShellCommand != CCommandLineInfo::FilePrintTo)
        UseParentConsole();
    if (early.m_nShellCommand == CCommandLineInfo::ShowHelp)
        return Show(CommandLineHelp(),
                    QStringLiteral("Die Hilfe konnte nicht vollständig ausgegeben werden."));
    if (early.m_nShellCommand == CCommandLineInfo::ShowVersion)
        return Show(VersionText(), QStringLiteral("Die Versionsnummer konnte nicht ausgegeben werden."));
    // The scoring commands work on files only and never show the window.
    if (IsScoringCommand(raw))
        return RunScoringCommand(argc, argv, raw, &SetUpProcessLocale);
    if (early.m_nShellCommand == CCommandLineInfo::Invalid)
        return ReportInvalidArguments(early);

    if (IsPrintCommand(early)) {
        PreparePrintPlatform(argc, argv);
        if (early.m_nShellCommand == CCommandLineInfo::FilePrintPdf)
            return RunPdfPrint(argc, argv);
    } else if (!CheckWindowPlatform(argc, argv)) {
        return 1;
    }
    return RunWindowPart(argc, argv);
}
} // namespace

// Out of memory anywhere: said, and the program ends with status 1; outputs not yet committed are
// discarded on the way, so no file is left half written.
int main(int argc, char* argv[]) {
    try {
        return RunMain(argc, argv);
    } catch (const std::bad_alloc&) {
        try {
            WriteText(stderr, OutOfMemoryText() + QLatin1Char('\n'));
        } catch (const std::bad_alloc&) {
            std::fputs("markreckon: Der Arbeitsspeicher reicht nicht aus.\n", stderr);
        }
        return 1;
    }
}
