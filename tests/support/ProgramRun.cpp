#include "support/ProgramRun.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

ProgramRun RunProgram(const QString& program, const QStringList& args, const RunSetup& setup) {
    QProcess p;
    p.setProcessEnvironment(setup.env);
    if (!setup.workDir.isEmpty())
        p.setWorkingDirectory(setup.workDir);
    if (!setup.stdoutFile.isEmpty())
        p.setStandardOutputFile(setup.stdoutFile);
    if (setup.child)
        p.setChildProcessModifier(setup.child);
    p.start(program, args);
    ProgramRun r;
    r.finished = p.waitForFinished(setup.timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = r.crashed ? -1 : p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QProcessEnvironment OffscreenEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", QDir(home).filePath("data"));
    env.insert("XDG_CONFIG_HOME", QDir(home).filePath("config"));
    env.insert("HOME", home);
    return env;
}

QString PdfText(const QString& pdf) {
    const ProgramRun r = RunProgram("pdftotext", {"-layout", pdf, "-"}, RunSetup().TimeoutMs(30000));
    EXPECT_TRUE(r.finished) << "pdftotext did not end on " << pdf.toStdString();
    return QString::fromUtf8(r.out).simplified();
}
