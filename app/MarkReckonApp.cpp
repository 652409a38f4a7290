#include "app/MarkReckonApp.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/PrintRun.h"
#include "app/ShellRegistration.h"
#include "framework/MessageBox.h"
#include "framework/PrintDialogs.h"
#include "framework/StringTable.h"
#include "framework/Text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <optional>

#ifndef MARKRECKON_VERSION
#define MARKRECKON_VERSION "2.5.0.1"
#endif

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
    if (m_bRegisterShell)
        Shell::RegisterShellFileTypes();
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    m_pMainWnd->show();
    m_pMainWnd->activateWindow();
    return TRUE;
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
        cmdInfo,
        [](const QString& text) {
            MessageBox(ToAnsi(text), LoadString(61446, "Fehler"), MB_ICONSTOP | MB_OK);
        },
        &PrintDirect);
}

void CMarkReckonApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}
