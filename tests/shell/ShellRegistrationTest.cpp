/*
 * Checks how the program's path is quoted for a desktop entry and how the MIME type, desktop entry
 * and icons are written below a data directory. The quoting cases compare strings only; the other
 * tests give each run its own temporary directory, register into it and read the files back.
 * Repeated registration in one directory shows which files count as changed. The last two tests
 * hand the result to the desktop's own tools and are skipped where these are not installed.
 */
#include "app/ShellRegistration.h"
#include "app/MarkReckonApp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A file that is missing or can't be opened reads as empty, so one isEmpty check covers absent and
// blank files alike.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_ macros need a function returning void, and a failure here leaves only this helper, not
// the calling test.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct QuoteCase {
    const char* path;
    const char* value; // as it stands in the file
};

// GoogleTest prints the parameter through this operator, so a failed case shows its path.
std::ostream& operator<<(std::ostream& os, const QuoteCase& c) {
    return os << c.path;
}

class QuoteExecTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteExecTest, FollowsTheDesktopEntryRules) {
    EXPECT_EQ(Shell::QuoteExecArgument(QString::fromUtf8(GetParam().path)).toStdString(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuoteExecTest,
                         ::testing::Values(QuoteCase{"/usr/bin/markreckon", "/usr/bin/markreckon"},
                                           QuoteCase{"/opt/Mark Reckon/markreckon",
                                                     "\"/opt/Mark Reckon/markreckon\""},
                                           QuoteCase{"/opt/100%/markreckon", "/opt/100%%/markreckon"},
                                           QuoteCase{"/opt/a$b/markreckon", "\"/opt/a\\\\$b/markreckon\""},
                                           QuoteCase{"/opt/a\\b/m", "\"/opt/a\\\\\\\\b/m\""},
                                           QuoteCase{"/opt/\"x\"/m", "\"/opt/\\\\\"x\\\\\"/m\""},
                                           QuoteCase{"/opt/a`b/m", "\"/opt/a\\\\`b/m\""},
                                           QuoteCase{"/home/jörg/m", "/home/jörg/m"},
                                           QuoteCase{"/opt/it's/m", "\"/opt/it's/m\""}));

class ShellRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramResources();
        ASSERT_TRUE(dir.isValid());
    }
    QString File(const QString& rel) const { return dir.filePath(rel); }
    QTemporaryDir dir;
    const QString exe = QStringLiteral("/opt/Mark Reckon/bin/markreckon");
    // The tests pick files by index, 0 for the MIME package and 1 for the desktop entry, so the
    // order matters.
    const QStringList files = {"mime/packages/markreckon.xml", "applications/markreckon.desktop",
                               "icons/hicolor/scalable/apps/markreckon.svg",
                               "icons/hicolor/scalable/mimetypes/application-x-markreckon-document.svg"};
};

TEST_F(ShellRegistrationTest, WritesTypeEntryAndIconsWhenMissing) {
    Shell::Registration r = Shell::RegisterShellFileTypes(exe, dir.path(), false);
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.mimeChanged && r.desktopChanged && r.iconsChanged);
    for (const QString& f : files)
        EXPECT_FALSE(Read(File(f)).isEmpty()) << f.toStdString();
    QString mime = QString::fromUtf8(Read(File(files[0])));
    EXPECT_TRUE(mime.contains("type=\"application/x-markreckon-document\""));
    EXPECT_TRUE(mime.contains("<comment>MarkReckon Document</comment>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.mrk\"/>"));
    QString desktop = QString::fromUtf8(Read(File(files[1])));
    // The line breaks in the pattern tie Exec to a whole line; the blank in the path is what
    // brings the quotes.
    EXPECT_TRUE(desktop.contains("\nExec=\"/opt/Mark Reckon/bin/markreckon\" %f\n")) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains("\nExec=\"/opt/Mark Reckon/bin/markreckon\" /p %f"))
        << desktop.toStdString();
    EXPECT_TRUE(desktop.contains("MimeType=application/x-markreckon-document;"));
    EXPECT_TRUE(desktop.contains("Icon=markreckon"));
}

TEST_F(ShellRegistrationTest, LeavesUnchangedFilesAloneAndRepairsChangedOnes) {
    Shell::RegisterShellFileTypes(exe, dir.path(), false);
    QByteArray desktop = Read(File(files[1]));
    Shell::Registration again = Shell::RegisterShellFileTypes(exe, dir.path(), false);
    EXPECT_FALSE(again.mimeChanged || again.desktopChanged || again.iconsChanged || again.failed);

    // Only the desktop entry is spoilt, so the MIME flag must stay false and the repaired file
    // must match the first one byte for byte.
    Write(File(files[1]), "[Desktop Entry]\nExec=/somewhere/else %f\n");
    Shell::Registration repaired = Shell::RegisterShellFileTypes(exe, dir.path(), false);
    EXPECT_TRUE(repaired.desktopChanged);
    EXPECT_FALSE(repaired.mimeChanged);
    EXPECT_EQ(Read(File(files[1])), desktop);

    // A program that has moved counts as a change too; its new path has no blank and stands
    // unquoted.
    Shell::Registration moved = Shell::RegisterShellFileTypes("/usr/local/bin/markreckon", dir.path(), false);
    EXPECT_TRUE(moved.desktopChanged);
    EXPECT_TRUE(Read(File(files[1])).contains("\nExec=/usr/local/bin/markreckon %f\n"));
}

TEST_F(ShellRegistrationTest, FailsSilentlyWhereNothingCanBeWritten) {
    // A regular file stands where a directory would be needed, so nothing can be created below it.
    Write(File("plainfile"), "x");
    Shell::Registration r = Shell::RegisterShellFileTypes(exe, File("plainfile/share"), true);
    EXPECT_TRUE(r.failed);
    // This directory is writable, so the failure comes from the line break in the path; the check
    // after it shows that no entry was left behind.
    EXPECT_TRUE(Shell::RegisterShellFileTypes("/opt/a\nb/markreckon", dir.path(), false).failed);
    EXPECT_FALSE(QFile::exists(File(files[1])));
}

TEST_F(ShellRegistrationTest, DesktopEntryValidates) {
    QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    // The second path brings $, a backslash and % together, so the validator sees each kind of
    // escape in one entry.
    for (QString path :
         {QStringLiteral("/opt/Mark Reckon/bin/markreckon"), QStringLiteral("/opt/a$b\\c/100%/m")}) {
        Write(File("markreckon.desktop"), Shell::DesktopEntryFor(path).toUtf8());
        QProcess p;
        p.start(validator, {File("markreckon.desktop")});
        // False on a timeout and also when the validator did not start, so the exit code is read
        // only after a finished run.
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                                   << p.readAllStandardError().toStdString();
    }
}

TEST_F(ShellRegistrationTest, DesktopDatabasesKnowTheType) {
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty() ||
        QStandardPaths::findExecutable("update-desktop-database").isEmpty())
        GTEST_SKIP() << "the desktop database tools are not installed";
    Shell::RegisterShellFileTypes(exe, dir.path(), true);
    // Lines in globs2 begin with a weight, so only the type and pattern after it are matched.
    EXPECT_TRUE(Read(File("mime/globs2")).contains("application/x-markreckon-document:*.mrk"));
    EXPECT_TRUE(Read(File("applications/mimeinfo.cache"))
                    .contains("application/x-markreckon-document=markreckon.desktop"));
}
} // namespace
