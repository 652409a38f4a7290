#pragma once
// Runs a program to its end the way the tests of the real binary need it: its own environment,
// a time limit after which it is killed, and what it wrote.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

struct ProgramRun {
    bool finished = false; // false: still running when the time was up, then killed
    bool crashed = false;  // ended by a signal (or killed)
    int exitCode = -1;     // -1 unless it ended normally
    QByteArray out, err;
    QString Out() const { return QString::fromUtf8(out); }
    QString Err() const { return QString::fromUtf8(err); }
};

// How to run it, set by chained calls: RunSetup().Env(env).WorkDir(path).TimeoutMs(60000).
struct RunSetup {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString workDir;             // empty: the test's own
    QString stdoutFile;          // empty: standard output is read into ProgramRun::out
    std::function<void()> child; // runs in the child before the program starts
    int timeoutMs = 120000;

    RunSetup& Env(const QProcessEnvironment& e) {
        env = e;
        return *this;
    }
    RunSetup& WorkDir(const QString& path) {
        workDir = path;
        return *this;
    }
    RunSetup& StdoutFile(const QString& path) {
        stdoutFile = path;
        return *this;
    }
    RunSetup& Child(std::function<void()> f) {
        child = std::move(f);
        return *this;
    }
    RunSetup& TimeoutMs(int ms) {
        timeoutMs = ms;
        return *this;
    }
};

ProgramRun RunProgram(const QString& program, const QStringList& args, const RunSetup& setup = {});

// A tool's run (pdfinfo, fc-list …): whether it ended normally with status 0, and what it printed.
struct ToolRun {
    bool bOk = false;
    QString out;
};
ToolRun Tool(const QString& program, const QStringList& args,
             const RunSetup& setup = RunSetup().TimeoutMs(60000));

// The test's environment without a screen, with HOME and the user's data and settings under home.
QProcessEnvironment OffscreenEnvironment(const QString& home);

// The text of a PDF as pdftotext -layout reads it, white space folded; a run that does not end
// fails the test.
QString PdfText(const QString& pdf);

// A fontconfig set-up in folder that hides Liberation from the programs it is given to (through
// FONTCONFIG_FILE), as on a system without the metric twins; the path of the file, empty when it
// cannot be written.
QString WriteFontconfigWithoutLiberation(const QString& folder);

// Sets env up, in folder, so that the programs it is given to find the system's fonts without
// Liberation, or exactly the given font files. On Linux that is a fontconfig file (FONTCONFIG_FILE);
// Qt's offscreen platform on Windows reads the fonts of one folder (QT_QPA_FONTDIR), so there it is a
// folder of links to the fonts, which a fontconfig file names too: fc-list sees what the program
// sees. False when the set-up cannot be made.
bool OfferFontsWithoutLiberation(QProcessEnvironment& env, const QString& folder);
bool OfferOnlyFonts(QProcessEnvironment& env, const QString& folder, const QStringList& files);
