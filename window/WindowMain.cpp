#include "start/WindowMain.h"

#include "base/Text.h"
#include "start/ProcessSetup.h"
#include "start/StartPlatform.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "window/FormTemplate.h"
#include "window/MarkReckonApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

namespace {
// Without a screen nobody could answer a box or a file dialog: boxes go to stderr and take the
// answer that loses nothing, file dialogs are cancelled.
void UseConsoleForBoxes() {
    SetMessageBoxHandler([](const MessageBoxRequest& r) {
        WriteText(stderr, FromAnsi(r.caption) + QStringLiteral(": ") + FromAnsi(r.text) + QLatin1Char('\n'));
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
} // namespace

int RunWindowProcess(int argc, char* argv[], void (*waitForFonts)()) {
    CPlatformStartGuard guard(argc, argv);
    QApplication app(argc, argv);
    guard.End();
    SetUpApplication();
    // The desktop finds the window's entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("markreckon"));
    InitProgramResources();

    // Read again: Qt has taken out its own options, which the first reading could only guess at.
    const CCommandLineInfo cmdInfo = ParseCommandLine(WithoutQtOptions(ProgramArguments(argc, argv)));
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::Invalid)
        return ReportInvalidArguments(cmdInfo);

    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        UseConsoleForBoxes();

    if (waitForFonts)
        waitForFonts();
    UseFormFaceWhereTheDesktopNamesNone();
    CMarkReckonApp theApp;
    const int result = theApp.InitInstance(cmdInfo) ? app.exec() : theApp.m_nExitCode;
    theApp.ExitInstance();
    return result;
}
