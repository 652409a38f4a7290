// MarkReckon: scores multiple-choice exam answer sheets.
// This process links no widget and no printer module: help, version, the PDF and the scoring
// commands run in it; the window and the printers are loaded from a module of their own.
#include "base/OutputFile.h"
#include "base/ProgramInfo.h"
#include "cli/ScoringArgs.h"
#include "cli/ScoringCommands.h"
#include "start/CommandLine.h"
#include "start/PrintRun.h"
#include "start/ProcessSetup.h"
#include "start/StartPlatform.h"
#include "start/WindowLoader.h"
#include "strings/MarkReckonInfo.h"

#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// A PDF from the command line needs QtGui only: no widget is built and failures go to stderr.
int RunPdfPrint(int argc, char* argv[]) {
    CPlatformStartGuard guard;
    QGuiApplication app(argc, argv);
    guard.End();
    SetUpApplication();
    CCommandLineInfo cmdInfo = ParseCommandLine(WithoutQtOptions(QCoreApplication::arguments().mid(1)));
    return RunPrintCommand(
        cmdInfo,
        [](const QString& text) {
            WriteText(stderr, ErrorCaption() + QStringLiteral(": ") + text + QLatin1Char('\n'));
        },
        nullptr);
}

QStringList RawArguments(int argc, char* argv[]) {
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    return raw;
}

// Help or version on standard output; a write that fails (a full disk, a closed pipe) is no success.
int Show(const QString& text, const QString& failure) {
    if (WriteText(stdout, text))
        return 0;
    WriteText(stderr, failure + QLatin1Char('\n'));
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    IgnoreFileSizeSignal();
    SetProgramInfo(MarkReckonProgramInfo());
    // Qt's options in one form for Qt and for the program alike; the strings live as long as the process.
    static std::vector<std::string> args = SplitQtOptionValues(argc, argv);
    static std::vector<char*> argPointers;
    for (std::string& arg : args)
        argPointers.push_back(arg.data());
    argPointers.push_back(nullptr);
    argc = static_cast<int>(args.size());
    argv = argPointers.data();
    // Help, version, the scoring commands and wrong arguments need no display.
    const QStringList raw = RawArguments(argc, argv);
    const CCommandLineInfo early = ParseCommandLine(WithoutQtOptions(raw));
    if (early.m_nShellCommand == CCommandLineInfo::ShowHelp)
        return Show(CommandLineHelp(),
                    QStringLiteral("Die Hilfe konnte nicht vollständig ausgegeben werden."));
    if (early.m_nShellCommand == CCommandLineInfo::ShowVersion)
        return Show(VersionText(), QStringLiteral("Die Versionsnummer konnte nicht ausgegeben werden."));
    // The scoring commands work on files only and never show the window.
    if (IsScoringCommand(raw))
        return RunScoringCommand(argc, argv, raw, &SetGermanTimeLocale);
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
