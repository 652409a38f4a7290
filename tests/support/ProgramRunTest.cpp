// The tests' runs of the build machine's tools: under Wine they go through a script of the host, so
// status, output, waiting, the time limit and the arguments must come through as from QProcess.
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One script for sh -c and what its run must give back. The name is used for the failure trace
// alone, and out and err are compared byte for byte.
struct ShellCase {
    const char* name;
    const char* script;
    int exitCode;
    const char* out;
    const char* err;
};

TEST(HostTools, StatusAndOutputComeThrough) {
    // The last script holds a doubled backslash, so printf in the shell receives backslash and n
    // and makes the line feed itself. The third prints and sets its status after two seconds, so a
    // run that returned early would miss both "late" and 7.
    const ShellCase cases[] = {
        {"exit 3", "exit 3", 3, "", ""},
        {"both streams", "printf out; printf err >&2", 0, "out", "err"},
        {"waits for the end", "sleep 2; printf late; exit 7", 7, "late", ""},
        {"a failing tool", "printf 'kaputt\\n' >&2; exit 1", 1, "", "kaputt\n"},
    };
    for (const ShellCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = RunProgram(QStringLiteral("sh"), {QStringLiteral("-c"), c.script});
        EXPECT_TRUE(r.finished);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, QByteArray(c.out));
        EXPECT_EQ(r.err, QByteArray(c.err));
    }
    EXPECT_TRUE(Tool(QStringLiteral("true"), {}).bOk);
    EXPECT_FALSE(Tool(QStringLiteral("false"), {}).bOk);
}

TEST(HostTools, ArgumentsArriveAsGiven) {
    const QStringList args{QStringLiteral("a b"),   QStringLiteral("c\"d"),      QStringLiteral("e\\f"),
                           QStringLiteral("$HOME"), QStringLiteral("Prüfung ä"), QString()};
    // The second "sh" becomes $0 of the script, so args begin at $1. printf repeats its format for
    // each word of "$@", which gives one pair of brackets per argument: the six arguments end with
    // <> for the empty one, and a split "a b" would show as <a><b>.
    const ProgramRun r = RunProgram(
        QStringLiteral("sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("printf '<%s>' \"$@\""), QStringLiteral("sh")} +
            args);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.Out(), QStringLiteral("<a b><c\"d><e\\f><$HOME><Prüfung ä><>"));
}

TEST(HostTools, FilesFolderAndEnvironmentAreTheTestsOwn) {
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in.txt")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("Inhalt\n");
    in.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MARKRECKON_PROBE"), QStringLiteral("Wert 1"));
    const QString stdoutFile = dir.filePath(QStringLiteral("out.txt"));
    // The file by its path, the folder as the working one, a variable of the test's own.
    const ProgramRun r =
        RunProgram(QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("cat \"$1\" && cat in.txt && printf '%s' \"$MARKRECKON_PROBE\""),
                    QStringLiteral("sh"), in.fileName()},
                   RunSetup().Env(env).WorkDir(dir.path()).StdoutFile(stdoutFile));
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    QFile out(stdoutFile);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // "Inhalt" comes once through the full path and once through the bare name, which is found
    // only in the working folder. The && chain stops at the first cat that fails, and printf adds
    // no line feed after the variable.
    EXPECT_EQ(out.readAll(), QByteArray("Inhalt\nInhalt\nWert 1"));
}

TEST(HostTools, ARunPastItsTimeIsEnded) {
    // The program needs 60 seconds and gets one, so it cannot end by itself before the limit.
    const ProgramRun r =
        RunProgram(QStringLiteral("sleep"), {QStringLiteral("60")}, RunSetup().TimeoutMs(1000));
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.exitCode, -1);
}
} // namespace
