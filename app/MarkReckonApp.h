#pragma once
#include "app/CommandLine.h"
#include "app/ProcessSetup.h"
#include "framework/Types.h"

#include <QString>
#include <QStringList>
#include <memory>

class CMainFrame;

class CMarkReckonApp {
public:
    CMarkReckonApp();
    ~CMarkReckonApp();

    // Creates the main frame, registers the document type, carries out the command line and shows
    // the window. FALSE ends the program.
    BOOL InitInstance(const CCommandLineInfo& cmdInfo);
    BOOL ProcessShellCommand(const CCommandLineInfo& cmdInfo);
    // Destroys the main window while the Qt application still exists.
    void ExitInstance();

    static void OnAppAbout();
    CMainFrame* GetMainFrame() const { return m_pMainWnd.get(); }

    // The desktop registration is skipped by tests that do not want it.
    bool m_bRegisterShell = true;
    // Exit status when InitInstance returned FALSE: 0 after a print from the command line.
    int m_nExitCode = 1;

private:
    void PrintFromCommandLine(const CCommandLineInfo& cmdInfo);
    std::unique_ptr<CMainFrame> m_pMainWnd;
};

// Registers the program's icons and desktop files compiled into the resources (static library).
void InitProgramResources();
