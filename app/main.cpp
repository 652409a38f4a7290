// MarkReckon: scores multiple-choice exam answer sheets.
#include "app/ErrorBox.h"
#include "app/MarkReckonApp.h"
#include "app/PrintRun.h"
#include "app/StartPlatform.h"
#include "cli/ScoringArgs.h"
#include "cli/ScoringCommands.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/OutputFile.h"
#include "framework/StringTable.h"
#include "framework/Text.h"
#include "strings/MarkReckonInfo.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

namespace {
void Print(FILE* stream, const QString& text) {
    QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Without a screen nobody could answer a box or a file dialog: boxes go to stderr and take the
// answer that loses nothing, file dialogs are cancelled.
void UseConsoleForBoxes() {
    SetMessageBoxHandler([](const MessageBoxRequest& r) {
        Print(stderr, FromAnsi(r.caption) + QStringLiteral(": ") + FromAnsi(r.text) + QLatin1Char('\n'));
        switch (r.style & MB_TYPEMASK) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
        }
    });
    SetFileDialogHandler([](const FileDialogRequest&) { return std::optional<QString>(); });
}

// What every start sets up once the application object exists.
void SetUpApplication() {
    QCoreApplication::setOrganizationName(GetProgramInfo().strCompany);
    QCoreApplication::setApplicationName(FromAnsi(ProgramTitle()));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARKRECKON_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("markreckon"));
    SetGermanTimeLocale();
    InstallGermanQtTranslations();
}

// A PDF from the command line needs QtGui only: no widget is built and failures go to stderr.
int RunPdfPrint(int argc, char* argv[]) {
    CPlatformStartGuard guard;
    QGuiApplication app(argc, argv);
    guard.End();
    SetUpApplication();
    CCommandLineInfo cmdInfo = ParseCommandLine(QCoreApplication::arguments().mid(1));
    return RunPrintCommand(cmdInfo, [](const QString& text) {
        Print(stderr, ErrorCaption() + QStringLiteral(": ") + text + QLatin1Char('\n'));
    });
}

// Wrong arguments: the reason on stderr and status 2, wherever they are found.
int ReportInvalidArguments(const CCommandLineInfo& info) {
    Print(stderr, QStringLiteral("markreckon: ") + info.m_strError +
                      QStringLiteral("\nWeitere Informationen mit „markreckon --help“.\n"));
    return 2;
}

QStringList RawArguments(int argc, char* argv[]) {
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    return raw;
}

// The window and its event loop.
int RunWindow(int argc, char* argv[]) {
    CPlatformStartGuard guard;
    QApplication app(argc, argv);
    guard.End();
    SetUpApplication();
    InitProgramResources();

    // Read again: Qt has taken out its own options, which the first reading could only guess at.
    const CCommandLineInfo cmdInfo = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::Invalid)
        return ReportInvalidArguments(cmdInfo);

    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        UseConsoleForBoxes();

    CMarkReckonApp theApp;
    const int result = theApp.InitInstance(cmdInfo) ? app.exec() : theApp.m_nExitCode;
    theApp.ExitInstance();
    return result;
}
} // namespace

int main(int argc, char* argv[]) {
    IgnoreFileSizeSignal();
    SetProgramInfo(MarkReckonProgramInfo());
    // Help, version, the scoring commands and wrong arguments need no display.
    const QStringList raw = RawArguments(argc, argv);
    const CCommandLineInfo early = ParseCommandLine(WithoutQtOptions(raw));
    if (early.m_nShellCommand == CCommandLineInfo::ShowHelp) {
        Print(stdout, CommandLineHelp());
        return 0;
    }
    if (early.m_nShellCommand == CCommandLineInfo::ShowVersion) {
        Print(stdout, VersionText());
        return 0;
    }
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
    return RunWindow(argc, argv);
}
