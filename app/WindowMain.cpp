/*
 * Runs the program with its window, from creating the QApplication to the exit status. The
 * arguments are parsed after Qt has removed its own options, and wrong ones end the run with
 * status 2. On a platform without a screen, boxes and file dialogs get replacement handlers before
 * InitInstance can raise any. InitInstance then decides between the event loop and the exit code
 * it left behind.
 */
#include "app/WindowMain.h"

#include "app/LazyIcon.h"
#include "app/MainFrame.h"
#include "app/MarkReckonApp.h"
#include "app/StartPlatform.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/Text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

namespace {
// Without a screen nobody could answer a box or a file dialog: boxes go to stderr and take the
// answer that loses nothing, file dialogs are cancelled.
void UseConsoleForBoxes() {
    SetMessageBoxHandler([](const MessageBoxRequest& r) {
        WriteText(stderr, FromAnsi(r.caption) + QStringLiteral(": ") + FromAnsi(r.text) + QLatin1Char('\n'));
        // The mask removes the icon and default-button bits, so MB_ICONSTOP | MB_OK is still
        // recognised as MB_OK.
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

int RunWindowProcess(int argc, char* argv[]) {
    CPlatformStartGuard guard;
    QApplication app(argc, argv);
    guard.End();
    SetUpApplication();

    InitProgramResources();
    QApplication::setWindowIcon(LazyIcon(QStringLiteral(":/icons/markreckon.svg")));

    // The first entry is the program name, which ParseCommandLine does not expect.
    CCommandLineInfo cmdInfo = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::Invalid) {
        WriteText(stderr, QStringLiteral("markreckon: ") + cmdInfo.m_strError +
                              QStringLiteral("\nWeitere Informationen mit „markreckon --help“.\n"));
        return 2;
    }

    // The platform name is known only once the application object exists.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        UseConsoleForBoxes();

    // Declared after app and therefore destroyed before it, as widgets must not outlive the
    // QApplication.
    CMarkReckonApp theApp;
    int result = 1;
    if (theApp.InitInstance(cmdInfo)) {
        // For the end-to-end tests: report the window title once the window is up, then quit.
        if (qEnvironmentVariableIsSet("MARKRECKON_EXIT_AFTER_START")) {
            // With a delay of 0 this fires once the event loop runs, so the exit call reaches a
            // running loop.
            QTimer::singleShot(0, &app, [&theApp] {
                QString title = theApp.GetMainFrame()->windowTitle();
                // "[*]" is Qt's placeholder for the modified mark and remains in windowTitle(), so
                // it is resolved by hand.
                title.replace(QStringLiteral("[*]"), theApp.GetMainFrame()->isWindowModified() ? "*" : "");
                WriteText(stdout, title + QLatin1Char('\n'));
                QCoreApplication::exit(0);
            });
        }
        result = app.exec();
    } else {
        result = theApp.m_nExitCode;
    }
    // Destroys the main window on both paths while app is still alive.
    theApp.ExitInstance();
    return result;
}
