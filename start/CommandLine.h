#pragma once
// The program's command line: what it asks for, its help and version texts. Needs QtCore only, so
// that the processes without a window read it too.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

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
// The arguments less those that Qt itself takes (-platform NAME, -style NAME or -style=NAME, ...).
QStringList WithoutQtOptions(const QStringList& arguments);
// The program's arguments (argv[0] first) with each of Qt's options that takes a value written as two
// arguments, "-style=NAME" as "-style" "NAME": Qt reads some of them in the one form only.
std::vector<std::string> SplitQtOptionValues(int argc, char** argv);
// The same for arguments without the program name.
QStringList SplitQtOptionValues(const QStringList& arguments);
QString CommandLineHelp();
QString VersionText();
