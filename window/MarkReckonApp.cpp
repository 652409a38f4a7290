#include "window/MarkReckonApp.h"

#include "start/PrintRun.h"
#include "start/ProcessSetup.h"
#include "widgets/PrintDialogs.h"
#include "window/AboutDlg.h"
#include "window/ErrorBox.h"
#include "window/LazyIcon.h"
#include "window/MainFrame.h"
#include "window/ShellRegistration.h"

#include <QApplication>
#include <cstdio>

void InitProgramResources() {
    static bool done = false;
    if (!done) {
        done = true;
        Q_INIT_RESOURCE(markreckon);
    }
}

CMarkReckonApp::CMarkReckonApp() = default;
CMarkReckonApp::~CMarkReckonApp() {
    ExitInstance();
}

void CMarkReckonApp::ExitInstance() {
    m_pMainWnd.reset();
    // The registration ends before the program does.
    m_pRegistration.reset();
}

BOOL CMarkReckonApp::InitInstance(const CCommandLineInfo& cmdInfo) {
    InitProgramResources();
    // A print from the command line builds no window and ends at once; it leaves the desktop
    // files to the next start.
    if (IsPrintCommand(cmdInfo)) {
        PrintFromCommandLine(cmdInfo);
        return FALSE;
    }
    m_pMainWnd = std::make_unique<CMainFrame>();
    m_pMainWnd->DeferDesktopWork(
        [this](std::function<void()> call) { m_afterFirstPaint.Then(std::move(call)); });
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    m_pMainWnd->show();
    m_pMainWnd->activateWindow();
    // The window system takes the icon drawn in several sizes; the form's first picture does not
    // wait for that. Every window of the program gets it from here.
    m_afterFirstPaint.Then(
        [] { QApplication::setWindowIcon(LazyIcon(QStringLiteral(":/icons/markreckon.svg"))); });
    if (m_bRegisterShell && !m_pRegistration)
        m_afterFirstPaint.Then(
            [this] { m_pRegistration = std::make_unique<Shell::CBackgroundRegistration>(); });
    ExitAfterStartWhenAsked();
    m_afterFirstPaint.Watch(m_pMainWnd.get());
    return TRUE;
}

// The end-to-end tests start the real program with MARKRECKON_EXIT_AFTER_START: once the window
// has painted (and the registration has begun), its title goes to standard output and the
// program ends.
void CMarkReckonApp::ExitAfterStartWhenAsked() {
    if (!qEnvironmentVariableIsSet("MARKRECKON_EXIT_AFTER_START"))
        return;
    m_afterFirstPaint.Then([this] {
        QString title = m_pMainWnd->windowTitle();
        title.replace(QStringLiteral("[*]"),
                      m_pMainWnd->isWindowModified() ? QStringLiteral("*") : QString());
        WriteText(stdout, title + QLatin1Char('\n'));
        QCoreApplication::exit(0);
    });
}

BOOL CMarkReckonApp::ProcessShellCommand(const CCommandLineInfo& cmdInfo) {
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        return m_pMainWnd->OnNewDocumentAtStart();
    case CCommandLineInfo::FileOpen:
        return m_pMainWnd->OpenDocumentFileForUser(cmdInfo.m_strFileName) == CMainFrame::OpenResult::Opened;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrintPdf:
        PrintFromCommandLine(cmdInfo);
        return FALSE; // printed or not, the program ends without showing its window
    default:
        return FALSE;
    }
}

// Every failure is a box (on the console when there is no screen); the exit status says the rest.
void CMarkReckonApp::PrintFromCommandLine(const CCommandLineInfo& cmdInfo) {
    m_nExitCode = RunPrintCommand(
        cmdInfo, [](const QString& text) { ShowError(text); }, &PrintDirect,
        [](const QString& text) { WriteText(stderr, text + QLatin1Char('\n')); });
}

void CMarkReckonApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}
