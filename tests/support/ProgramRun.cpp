#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

ProgramRun RunProgram(const QString& program, const QStringList& args, const RunSetup& setup) {
    QProcess p;
    p.setProcessEnvironment(setup.env);
    if (!setup.workDir.isEmpty())
        p.setWorkingDirectory(setup.workDir);
    if (!setup.stdoutFile.isEmpty())
        p.setStandardOutputFile(setup.stdoutFile);
    if (setup.child) {
#ifdef _WIN32
        ADD_FAILURE() << "Only POSIX systems run a function in the child before the program.";
#else
        p.setChildProcessModifier(setup.child);
#endif
    }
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

ToolRun Tool(const QString& program, const QStringList& args, const RunSetup& setup) {
    const ProgramRun r = RunProgram(program, args, setup);
    return {r.finished && !r.crashed && r.exitCode == 0, r.Out()};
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

QString WriteFontconfigWithoutLiberation(const QString& folder) {
    QFile conf(QDir(folder).filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return {};
    conf.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>
    <glob>*/liberation*</glob>
    <glob>*/Liberation*</glob>
    <pattern><patelt name="family"><string>Liberation Sans</string></patelt></pattern>
    <pattern><patelt name="family"><string>Liberation Mono</string></patelt></pattern>
  </rejectfont></selectfont>
</fontconfig>
)");
    return conf.fileName();
}
