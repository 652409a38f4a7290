#pragma once
#include "base/Types.h"
#include "start/CommandLine.h"
#include "start/ProcessSetup.h"
#include "window/FirstPaint.h"

#include <QString>
#include <QStringList>
#include <memory>

class CMainFrame;
namespace Shell {
class CBackgroundRegistration;
}

class CMarkReckonApp {
public:
    CMarkReckonApp();
    ~CMarkReckonApp();

    // Creates the main frame, carries out the command line and shows the window; the document type
    // is registered once the window is on the screen. FALSE ends the program.
    BOOL InitInstance(const CCommandLineInfo& cmdInfo);
    BOOL ProcessShellCommand(const CCommandLineInfo& cmdInfo);
    // Destroys the main window while the Qt application still exists.
    void ExitInstance();

    static void OnAppAbout();
    CMainFrame* GetMainFrame() const { return m_pMainWnd.get(); }
    // What waits for the window's first picture (the desktop registration, a test's look at the
    // started window).
    CFirstPaint& AfterFirstPaint() { return m_afterFirstPaint; }

    // The desktop registration is skipped by tests that do not want it.
    bool m_bRegisterShell = true;
    // Exit status when InitInstance returned FALSE: 0 after a print from the command line.
    int m_nExitCode = 1;

private:
    void PrintFromCommandLine(const CCommandLineInfo& cmdInfo);
    CFirstPaint m_afterFirstPaint;
    std::unique_ptr<Shell::CBackgroundRegistration> m_pRegistration;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};

// Registers the program's icons and desktop files compiled into the resources (static library).
void InitProgramResources();
