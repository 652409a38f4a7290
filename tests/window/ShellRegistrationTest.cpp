/*
 * Checks how the program enters itself in a Linux desktop's data folders and how it withdraws when
 * a system package has done so already. The tables for quoting feed two tests, one on the written
 * Exec text and one that reads it back to the same path. Registration itself runs against a
 * temporary folder, first with a user's data folder alone, then with system folders beside it,
 * where the outcome depends on which program the system's entry starts. The second group puts fake
 * programs on a changed PATH, so its fixture must restore the variable after each test. Tests that
 * need the desktop's own tools skip themselves where these are not installed.
 */
#ifndef _WIN32 // the Linux desktop's files; Windows keeps the type in the registry
#include "window/ShellRegistration.h"
#include "support/CaseName.h"
#include "support/Files.h"
#include "window/MarkReckonApp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct QuoteCase {
    const char* path;
    const char* value; // as it stands in the file
};

// GoogleTest prints a parameter through this operator; without it a failing case would show up as
// the raw bytes of two pointers.
std::ostream& operator<<(std::ostream& os, const QuoteCase& c) {
    return os << c.path;
}

class QuoteExecTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteExecTest, FollowsTheDesktopEntryRules) {
    EXPECT_EQ(Shell::QuoteExecArgument(QString::fromUtf8(GetParam().path)).toStdString(), GetParam().value);
}

// Two layers of escaping meet here. Inside quotes a dollar sign, backtick, double quote or
// backslash gets a backslash, and then each backslash is doubled because the value is itself an
// escaped string. So a$b stands in the file as a\\$b, and a single backslash becomes four. A
// percent sign is doubled without needing quotes, an apostrophe needs quotes but no backslash, and
// ö needs neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteExecTest,
    ::testing::Values(QuoteCase{"/usr/bin/markreckon", "/usr/bin/markreckon"},
                      QuoteCase{"/opt/Mark Reckon/markreckon", "\"/opt/Mark Reckon/markreckon\""},
                      QuoteCase{"/opt/100%/markreckon", "/opt/100%%/markreckon"},
                      QuoteCase{"/opt/a$b/markreckon", "\"/opt/a\\\\$b/markreckon\""},
                      QuoteCase{"/opt/a\\b/m", "\"/opt/a\\\\\\\\b/m\""},
                      QuoteCase{"/opt/\"x\"/m", "\"/opt/\\\\\"x\\\\\"/m\""},
                      QuoteCase{"/opt/a`b/m", "\"/opt/a\\\\`b/m\""},
                      QuoteCase{"/home/jörg/m", "/home/jörg/m"}, QuoteCase{"/opt/it's/m", "\"/opt/it's/m\""}),
    [](const ::testing::TestParamInfo<QuoteCase>& c) { return CaseNamePart(c.param.path); });

class ShellRegistrationTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes to a path built
    // from an invalid temporary folder.
    void SetUp() override {
        InitProgramResources();
        ASSERT_TRUE(dir.isValid());
    }
    QString File(const QString& rel) const { return dir.filePath(rel); }
    QTemporaryDir dir;
    const QString exe = QStringLiteral("/opt/Mark Reckon/bin/markreckon");
    // The order matters: the tests take files[0] as the MIME package and files[1] as the desktop
    // entry.
    const QStringList files = {"mime/packages/markreckon.xml", "applications/markreckon.desktop",
                               "icons/hicolor/scalable/apps/markreckon.svg",
                               "icons/hicolor/scalable/mimetypes/application-x-markreckon-document.svg"};
};

TEST_F(ShellRegistrationTest, WritesTypeEntryAndIconsWhenMissing) {
    // The last argument says whether the desktop databases are brought up to date too. With false
    // the test does not depend on the tools for that being installed.
    Shell::Registration r = Shell::RegisterShellFileTypes(exe, dir.path(), false);
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.mimeChanged && r.desktopChanged && r.iconsChanged);
    for (const QString& f : files)
        EXPECT_FALSE(ReadAll(File(f)).isEmpty()) << f.toStdString();
    QString mime = QString::fromUtf8(ReadAll(File(files[0])));
    EXPECT_TRUE(mime.contains("type=\"application/x-markreckon-document\""));
    EXPECT_TRUE(mime.contains("<comment>MarkReckon Document</comment>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.mrk\"/>"));
    QString desktop = QString::fromUtf8(ReadAll(File(files[1])));
    // The leading newline ties the key to the start of a line, so a TryExec line cannot satisfy
    // the check. The path holds a space and therefore stands in quotes, while %f stays outside
    // them.
    EXPECT_TRUE(desktop.contains("\nExec=\"/opt/Mark Reckon/bin/markreckon\" %f\n")) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains("\nExec=\"/opt/Mark Reckon/bin/markreckon\" /p %f"))
        << desktop.toStdString();
    EXPECT_TRUE(desktop.contains("MimeType=application/x-markreckon-document;"));
    EXPECT_TRUE(desktop.contains("Icon=markreckon"));
}

TEST_F(ShellRegistrationTest, LeavesUnchangedFilesAloneAndRepairsChangedOnes) {
    Shell::RegisterShellFileTypes(exe, dir.path(), false);
    // The bytes of the first run are kept as the yardstick: the repair further down must bring
    // back exactly these.
    QByteArray desktop = ReadAll(File(files[1]));
    Shell::Registration again = Shell::RegisterShellFileTypes(exe, dir.path(), false);
    EXPECT_FALSE(again.mimeChanged || again.desktopChanged || again.iconsChanged || again.failed);

    // The foreign content is replaced as a whole. Only the entry was touched, so the MIME package
    // must not be reported as changed along with it.
    WriteAll(File(files[1]), "[Desktop Entry]\nExec=/somewhere/else %f\n");
    Shell::Registration repaired = Shell::RegisterShellFileTypes(exe, dir.path(), false);
    EXPECT_TRUE(repaired.desktopChanged);
    EXPECT_FALSE(repaired.mimeChanged);
    EXPECT_EQ(ReadAll(File(files[1])), desktop);

    // A program that now runs from another path counts as a change as well, and the entry follows
    // it. This path needs no quotes, so it stands bare.
    Shell::Registration moved = Shell::RegisterShellFileTypes("/usr/local/bin/markreckon", dir.path(), false);
    EXPECT_TRUE(moved.desktopChanged);
    EXPECT_TRUE(ReadAll(File(files[1])).contains("\nExec=/usr/local/bin/markreckon %f\n"));
}

TEST_F(ShellRegistrationTest, FailsSilentlyWhereNothingCanBeWritten) {
    // A plain file where a parent folder is needed makes creating the folder fail whatever the
    // user's rights are; taking away write permission would not stop root.
    WriteAll(File("plainfile"), "x");
    Shell::Registration r = Shell::RegisterShellFileTypes(exe, File("plainfile/share"), true);
    EXPECT_TRUE(r.failed);
    // A line break cannot stand in an Exec line. The path has to be turned down before the entry
    // is written, which the missing file below shows; this call gets a writable folder, so the
    // path alone is the reason for the failure.
    EXPECT_TRUE(Shell::RegisterShellFileTypes("/opt/a\nb/markreckon", dir.path(), false).failed);
    EXPECT_FALSE(QFile::exists(File(files[1])));
}

TEST_F(ShellRegistrationTest, DesktopEntryValidates) {
    QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    // The first path needs quotes for its space. The second brings a dollar sign, a backslash and
    // a percent sign together, so the escapes are checked in combination by a reader that does not
    // share the program's code.
    for (QString path :
         {QStringLiteral("/opt/Mark Reckon/bin/markreckon"), QStringLiteral("/opt/a$b\\c/100%/m")}) {
        WriteAll(File("markreckon.desktop"), Shell::DesktopEntryFor(path).toUtf8());
        QProcess p;
        p.start(validator, {File("markreckon.desktop")});
        // The wait is bounded, so a validator that hangs fails the test after 20 seconds instead
        // of blocking the run.
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                                   << p.readAllStandardError().toStdString();
    }
}

TEST_F(ShellRegistrationTest, DesktopDatabasesKnowTheType) {
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty() ||
        QStandardPaths::findExecutable("update-desktop-database").isEmpty())
        GTEST_SKIP() << "the desktop database tools are not installed";
    // With true the databases are rebuilt, and the two files read below are output of the tools,
    // not of the program. They show that the tools accepted the package and the entry.
    Shell::RegisterShellFileTypes(exe, dir.path(), true);
    EXPECT_TRUE(ReadAll(File("mime/globs2")).contains("application/x-markreckon-document:*.mrk"));
    EXPECT_TRUE(ReadAll(File("applications/mimeinfo.cache"))
                    .contains("application/x-markreckon-document=markreckon.desktop"));
}
} // namespace

namespace {
// This test joins the table instantiated further up, since GoogleTest pairs tests and tables when
// it starts, not in the order of the source. The appended %f makes the reader find the end of the
// program by itself: at the closing quote, or at the first blank of a bare path.
TEST_P(QuoteExecTest, ExecProgramReadsTheQuotedPathBack) {
    const QString path = QString::fromUtf8(GetParam().path);
    EXPECT_EQ(Shell::ExecProgram(Shell::QuoteExecArgument(path) + " %f"), path);
}

// Leading blanks are skipped, and a bare name comes back without a search on the PATH. A quote
// that is not closed gives an empty result, the same as an empty line, rather than the part read
// so far.
TEST(ExecProgramTest, ReadsBareNamesAndRejectsAnOpenQuote) {
    EXPECT_EQ(Shell::ExecProgram("markreckon %f"), "markreckon");
    EXPECT_EQ(Shell::ExecProgram("  /usr/bin/markreckon /p %f"), "/usr/bin/markreckon");
    EXPECT_EQ(Shell::ExecProgram("\"/opt/a b/m"), "");
    EXPECT_EQ(Shell::ExecProgram(""), "");
}

// Hidden files and system files, such as dangling links, are listed too, so a stray leftover shows
// up. Folders are not listed, and a missing folder gives the same empty list as an empty one,
// which is why some tests check separately that the folder is gone. Sorting is needed because the
// iterator promises no order.
QStringList FilesUnder(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A system data folder that registers a program, a user's data folder, and programs on a PATH of
// their own.
class InstalledTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramResources();
        ASSERT_TRUE(dir.isValid());
        oldPath = qgetenv("PATH");
        // The test's bin folder goes in front, so the bare name markreckon is found there before
        // any copy on the machine. The rest of the PATH stays for the desktop tools.
        qputenv("PATH", File("bin").toUtf8() + ":" + oldPath);
        installed = Program("bin/markreckon");
        // This copy lies outside the PATH, so an entry that names just markreckon does not lead to
        // it.
        build = Program("build/window/markreckon");
        home = File("home");
    }
    // The environment belongs to the whole process; left changed, it would send later tests to a
    // folder that is deleted with the fixture.
    void TearDown() override { qputenv("PATH", oldPath); }
    QString File(const QString& rel) const { return dir.filePath(rel); }
    // Makes a file that counts as a program: a search on the PATH passes over files without the
    // executable bit. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString Program(const QString& rel) const {
        QDir().mkpath(QFileInfo(File(rel)).path());
        QFile f(File(rel));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return File(rel);
    }
    void Put(const QString& rel, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(File(rel)).path());
        WriteAll(File(rel), bytes);
    }
    // The package's own files: the entry starts the program by name, found on the PATH.
    void InstallSystem(const QByteArray& entry = {}) const {
        // Both templates come from the program's resources, so InitProgramResources must have run.
        // An empty entry selects the packaged one; any other text takes its place, while the MIME
        // package stays the same.
        QFile desktop(":/desktop/markreckon.desktop");
        QFile mime(":/desktop/markreckon.xml");
        ASSERT_TRUE(desktop.open(QIODevice::ReadOnly) && mime.open(QIODevice::ReadOnly));
        Put("sys/applications/markreckon.desktop", entry.isEmpty() ? desktop.readAll() : entry);
        Put("sys/mime/packages/markreckon.xml", mime.readAll());
    }
    // The first folder is not created by any test, so a search has to go past a missing folder to
    // reach sys.
    QStringList System() const { return {File("nowhere"), File("sys")}; }
    static bool HaveCacheTools() {
        return !QStandardPaths::findExecutable("update-mime-database").isEmpty() &&
               !QStandardPaths::findExecutable("update-desktop-database").isEmpty();
    }

    QTemporaryDir dir;
    QByteArray oldPath;
    QString installed, build, home;
};

// One row describes a system and the expected answer. The exec text replaces the packaged Exec
// line as a whole, so a row can add a further key after a line break.
struct SystemCase {
    const char* name;
    const char* exec; // Exec line of the system's entry; %1 is the installed program's path
    bool mimeType;    // the system holds the MIME package
    bool installed;
};

std::ostream& operator<<(std::ostream& os, const SystemCase& c) {
    return os << c.name;
}

class InstalledCaseTest : public InstalledTest, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(InstalledCaseTest, KnowsWhetherTheSystemRegistersThisProgram) {
    const SystemCase& c = GetParam();
    // The link and the second program exist in each case, so the rows differ in what the entry
    // names and not in what lies on the disk.
    QFile::link(installed, File("bin/link-to-markreckon"));
    Program("bin/other");
    QFile desktop(":/desktop/markreckon.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    QString entry = QString::fromUtf8(desktop.readAll());
    // %1 receives the bin folder, so "Exec=%1/other %f" becomes the path of bin/other. The %f
    // survives, since arg() replaces only a percent sign followed by a digit.
    entry.replace("Exec=markreckon %f", QString::fromUtf8(c.exec).arg(File("bin")));
    InstallSystem(entry.toUtf8());
    if (!c.mimeType)
        QFile::remove(File("sys/mime/packages/markreckon.xml"));
    EXPECT_EQ(Shell::InstalledInSystem(installed, System()), c.installed);
}

// A system counts as having this program installed when three things hold together: its entry
// leads to the same file, be it by name, path or link; the entry claims the type; and the MIME
// package is there. Each of the false rows breaks one of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstalledCaseTest,
    ::testing::Values(SystemCase{"NameOnThePath", "Exec=markreckon %f", true, true},
                      SystemCase{"AbsolutePath", "Exec=%1/markreckon %f", true, true},
                      SystemCase{"ThroughALink", "Exec=%1/link-to-markreckon %f", true, true},
                      SystemCase{"AnotherProgram", "Exec=%1/other %f", true, false},
                      SystemCase{"NameNotOnThePath", "Exec=markreckon-missing %f", true, false},
                      SystemCase{"NoMimePackage", "Exec=markreckon %f", false, false},
                      SystemCase{"EntryWithoutTheType", "Exec=markreckon %f\nMimeType=text/plain;", true,
                                 false}),
    [](const ::testing::TestParamInfo<SystemCase>& c) { return std::string(c.param.name); });

TEST_F(InstalledTest, AnInstalledProgramWritesNothingForItsUser) {
    InstallSystem();
    Shell::Registration r = Shell::RegisterShellFileTypes(installed, home, System(), true);
    EXPECT_TRUE(r.installed);
    EXPECT_FALSE(r.removed || r.mimeChanged || r.desktopChanged || r.iconsChanged || r.failed);
    EXPECT_EQ(FilesUnder(home), QStringList());
    // The empty list alone would also fit a home with empty folders in it; the folder must not
    // even be created.
    EXPECT_FALSE(QFileInfo::exists(home));
}

// A copy from a build folder registers only where no copy is installed, and gives way to one that is.
TEST_F(InstalledTest, ABuildCopyRegistersOnlyWhereNothingIsInstalled) {
    // Nothing has been put into sys yet, so the build copy finds no installation and registers
    // itself.
    Shell::Registration alone = Shell::RegisterShellFileTypes(build, home, System(), false);
    EXPECT_FALSE(alone.installed || alone.otherInstalled);
    EXPECT_TRUE(alone.desktopChanged && alone.mimeChanged && alone.iconsChanged);
    // The path is matched without quotes, so the temporary folder's path must hold no character
    // that needs them.
    EXPECT_TRUE(
        ReadAll(home + "/applications/markreckon.desktop").contains(("\nExec=" + build + " %f\n").toUtf8()));
    // The package comes: the build copy writes nothing and takes away what it wrote.
    InstallSystem();
    Shell::Registration beside = Shell::RegisterShellFileTypes(build, home, System(), false);
    EXPECT_TRUE(beside.otherInstalled && beside.removed);
    EXPECT_FALSE(beside.installed || beside.desktopChanged || beside.mimeChanged || beside.iconsChanged);
    EXPECT_EQ(FilesUnder(home), QStringList());
    // Once its files are gone, a further run has nothing to take away and must not report a
    // removal again.
    EXPECT_FALSE(Shell::RegisterShellFileTypes(build, home, System(), false).removed);
    EXPECT_EQ(FilesUnder(home), QStringList());
    // A system entry whose program is gone is no installation.
    QFile::remove(installed);
    EXPECT_TRUE(Shell::RegisterShellFileTypes(build, home, System(), false).desktopChanged);
    // The user's own folder among the system's does not count as an installation.
    Program("bin/markreckon");
    // Home starts empty again and then serves as the user's folder and as a system folder at once.
    // The first call writes an entry there that starts this very program; if home were searched as
    // a system folder, the second call would take that entry for an installation.
    QDir(home).removeRecursively();
    Shell::Registration own = Shell::RegisterShellFileTypes(installed, home, {home}, false);
    EXPECT_TRUE(own.desktopChanged);
    EXPECT_FALSE(Shell::RegisterShellFileTypes(installed, home, {home}, false).installed);
}

TEST_F(InstalledTest, RemovesWhatAnEarlierRunOfTheSameProgramWrote) {
    // Before the package came, the same program ran without it and registered itself for its user.
    Shell::RegisterShellFileTypes(installed, home, HaveCacheTools());
    ASSERT_TRUE(QFileInfo::exists(home + "/applications/markreckon.desktop"));
    InstallSystem();
    Shell::Registration r = Shell::RegisterShellFileTypes(installed, home, System(), HaveCacheTools());
    EXPECT_TRUE(r.installed && r.removed);
    EXPECT_EQ(FilesUnder(home), QStringList());
    // FilesUnder does not see folders, so these two checks cover empty ones left behind.
    EXPECT_FALSE(QFileInfo::exists(home + "/mime"));
    EXPECT_FALSE(QFileInfo::exists(home + "/icons"));
}

TEST_F(InstalledTest, KeepsTheUsersOtherDesktopFilesAndRefreshesTheirDatabases) {
    if (!HaveCacheTools())
        GTEST_SKIP() << "the desktop database tools are not installed";
    // An entry and a type that belong to another program share the folders. They force the removal
    // to rebuild the databases: deleting them would lose text/x-example, and leaving them would
    // keep *.mrk.
    Put("home/applications/editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\n"
                                            "MimeType=text/x-example;\n");
    Put("home/mime/packages/example.xml",
        "<?xml version=\"1.0\"?>\n<mime-info "
        "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "<mime-type type=\"text/x-example\"><comment>Example</comment><glob pattern=\"*.example\"/>"
        "</mime-type>\n</mime-info>\n");
    Shell::RegisterShellFileTypes(installed, home, true);
    // Proves that the type was in the database beforehand; otherwise its absence after the removal
    // would show nothing.
    ASSERT_TRUE(ReadAll(home + "/mime/globs2").contains("*.mrk"));
    InstallSystem();
    EXPECT_TRUE(Shell::RegisterShellFileTypes(installed, home, System(), true).removed);
    EXPECT_FALSE(QFileInfo::exists(home + "/applications/markreckon.desktop"));
    EXPECT_FALSE(QFileInfo::exists(home + "/mime/packages/markreckon.xml"));
    EXPECT_TRUE(QFileInfo::exists(home + "/applications/editor.desktop"));
    EXPECT_FALSE(ReadAll(home + "/mime/globs2").contains("*.mrk"));
    EXPECT_TRUE(ReadAll(home + "/mime/globs2").contains("text/x-example:*.example"));
    QByteArray cache = ReadAll(home + "/applications/mimeinfo.cache");
    EXPECT_TRUE(cache.contains("text/x-example=editor.desktop"));
    EXPECT_FALSE(cache.contains("markreckon"));
}

// The first four flags say how the per-user files came about and what happened to them since; the
// last is the expected answer. A kept entry keeps its MIME package and icon too.
struct EarlierEntry {
    const char* name;
    bool buildCopy;    // the per-user entry starts the build folder's copy
    bool buildRemoved; // ... which no longer exists
    bool unmarked;     // written before entries were marked
    bool edited;       // changed by the user
    bool removed;
};

std::ostream& operator<<(std::ostream& os, const EarlierEntry& c) {
    return os << c.name;
}

class EarlierEntryTest : public InstalledTest, public ::testing::WithParamInterface<EarlierEntry> {};

// The installed program takes away every per-user entry that the program wrote, wherever it points.
TEST_P(EarlierEntryTest, RemovesEveryEntryThatTheProgramWrote) {
    const EarlierEntry& c = GetParam();
    const QString target = c.buildCopy ? build : installed;
    Shell::RegisterShellFileTypes(target, home, false);
    const QString desktop = home + "/applications/markreckon.desktop";
    QByteArray entry = ReadAll(desktop);
    // Takes the mark out and leaves the rest, so such an entry can be recognised only by matching
    // what the program writes for its target.
    if (c.unmarked)
        entry.replace("X-MarkReckon-PerUser=true\n", "");
    // The mark goes here as well. With it gone, the changed Terminal line is the one difference
    // from an unmarked entry, and that difference decides: SameProgramUnmarked is removed,
    // EditedByTheUser stays.
    if (c.edited)
        entry.replace("Terminal=false", "Terminal=true").replace("X-MarkReckon-PerUser=true\n", "");
    WriteAll(desktop, entry);
    // Done after the registration, so the entry is a genuine one whose program has vanished since.
    if (c.buildRemoved)
        QFile::remove(build);
    InstallSystem();
    Shell::Registration r = Shell::RegisterShellFileTypes(installed, home, System(), false);
    EXPECT_TRUE(r.installed);
    EXPECT_EQ(r.removed, c.removed);
    // The entry, the MIME package and the icon stand or fall together; a kept entry without its
    // type or icon would be half a registration.
    EXPECT_EQ(QFileInfo::exists(desktop), !c.removed);
    EXPECT_EQ(QFileInfo::exists(home + "/mime/packages/markreckon.xml"), !c.removed);
    EXPECT_EQ(QFileInfo::exists(home + "/icons/hicolor/scalable/apps/markreckon.svg"), !c.removed);
    if (!c.removed) {
        // Keeping means leaving each byte as it was, not rewriting the entry with the user's
        // change in it.
        EXPECT_EQ(ReadAll(desktop), entry);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EarlierEntryTest,
    ::testing::Values(EarlierEntry{"SameProgram", false, false, false, false, true},
                      EarlierEntry{"SameProgramUnmarked", false, false, true, false, true},
                      EarlierEntry{"EditedByTheUser", false, false, false, true, false},
                      EarlierEntry{"BuildCopy", true, false, false, false, true},
                      EarlierEntry{"BuildCopyUnmarked", true, false, true, false, true},
                      EarlierEntry{"BuildCopyEditedByTheUser", true, false, false, true, false},
                      EarlierEntry{"BuildCopyGone", true, true, false, false, true}),
    [](const ::testing::TestParamInfo<EarlierEntry>& c) { return std::string(c.param.name); });
} // namespace
#endif
