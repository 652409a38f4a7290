#pragma once
#include "app/FirstPaint.h"
#include "framework/Types.h"

#include <QString>
#include <QStringList>
#include <memory>

class CMainFrame;
namespace Shell {
class CBackgroundRegistration;
}

// What the command line asks for. The print commands are carried out by the print run
// (PrintRun.h), without a window.
struct CCommandLineInfo {
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FilePrintPdf,
        ShowHelp,
        ShowVersion,
        Invalid
    };
    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName; // /pt
    QString m_strDriverName;
    QString m_strPortName;
    QString m_strPdfPath; // --pdf
    QString m_strError;   // German, for Invalid
};

// Arguments without the program name. "--" ends the options, so a file may start with '-'.
CCommandLineInfo ParseCommandLine(const QStringList& arguments);
// The arguments less those that Qt itself takes (-platform NAME, -style NAME, ...).
QStringList WithoutQtOptions(const QStringList& arguments);
QString CommandLineHelp();
QString VersionText();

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
    void ExitAfterStartWhenAsked();
    CFirstPaint m_afterFirstPaint;
    std::unique_ptr<Shell::CBackgroundRegistration> m_pRegistration;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};

// Qt's own buttons and dialogs speak German like the program, whatever the user's locale.
// False when the translations are not installed.
bool InstallGermanQtTranslations();
// Dates (the printed footer) read German where such a locale exists; numbers keep their point.
void SetGermanTimeLocale();

// Registers the program's icons and desktop files compiled into the resources (static library).
void InitProgramResources();
