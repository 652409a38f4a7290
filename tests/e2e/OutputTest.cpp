// Where the real program writes: limits of the system, protected places, the sheet itself, and
// sheets too large to print.
#include "FolderTest.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
class OutputTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_strSheet = Write("bogen.mrk", QByteArray("\x03"
                                                   "ABC"
                                                   "\x03"
                                                   "ABD"
                                                   "\x00",
                                                   9));
    }

    // The program as a command runs it; child runs in the child before the program starts.
    ProgramRun Run(const QString& program, const QStringList& args, std::function<void()> child = {}) {
        return RunProgram(program, args,
                          RunSetup().Env(OffscreenEnvironment(dir.path())).Child(std::move(child)));
    }
    ProgramRun Pdf(const QString& out, const QString& sheet, std::function<void()> child = {}) {
        return Run(QStringLiteral(MARKRECKON_BINARY), {"--pdf", out, sheet}, std::move(child));
    }
    QString m_strSheet;
};

#ifndef _WIN32 // ulimit -f and its signal are POSIX
// Under `ulimit -f` the write fails, is reported, and the old PDF stays; the signal of the limit
// is left at its default here, so only the program's own setting keeps it alive.
TEST_F(OutputTest, AFileSizeLimitIsReportedAndKeepsTheOldFile) {
    const QString out = Write("alt.pdf", "alter Inhalt");
    ProgramRun r = Pdf(out, m_strSheet, [] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {
            1024, 1024
        };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.crashed) << "killed by the signal of the limit";
    EXPECT_EQ(r.exitCode, 1) << r.Err().toStdString();
    EXPECT_TRUE(r.Err().contains("größer, als das System")) << r.Err().toStdString();
    EXPECT_EQ(Read(out), "alter Inhalt");
    EXPECT_EQ(QDir(dir.path()).entryList({"alt.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"alt.pdf"});
}
#endif

TEST_F(OutputTest, TheSheetItselfIsNeverTheOutput) {
    const QByteArray before = Read(m_strSheet);
#ifdef _WIN32
    // No symbolic link: Windows gives them to administrators only (QFile::link makes a shortcut).
    for (const QString& out : {m_strSheet}) {
#else
    ASSERT_TRUE(QFile::link(m_strSheet, dir.filePath("verweis.pdf")));
    for (const QString& out : {m_strSheet, dir.filePath("verweis.pdf")}) {
#endif
        ProgramRun r = Pdf(out, m_strSheet);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1) << out.toStdString();
        EXPECT_TRUE(r.Err().contains("Datei, aus der gelesen wird")) << r.Err().toStdString();
        EXPECT_EQ(Read(m_strSheet), before);
    }
}

#ifndef _WIN32 // POSIX modes and an ordinary user made from root
// A folder the user may not write into; root is made an ordinary user for the run.
TEST_F(OutputTest, AFolderWithoutPermissionIsNamedSo) {
    const QString locked = dir.filePath("gesperrt");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0555), 0);
    ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
    ASSERT_EQ(chmod(m_strSheet.toLocal8Bit().constData(), 0644), 0);
    const bool root = geteuid() == 0;
    // The ordinary user may not reach the build folder (a checkout in a private folder): run a copy.
    QString program = QStringLiteral(MARKRECKON_BINARY);
    if (root) {
        program = dir.filePath("markreckon");
        ASSERT_TRUE(QFile::copy(QStringLiteral(MARKRECKON_BINARY), program));
    }
    QProcessEnvironment env = OffscreenEnvironment(dir.path());
    if (root) {
        // The sanitizer's suppressions in a private checkout are out of the ordinary user's reach too.
        QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
        const QRegularExpression file(QStringLiteral("suppressions=([^:]*)"));
        if (const QRegularExpressionMatch m = file.match(lsan); m.hasMatch()) {
            const QString copy = dir.filePath(QStringLiteral("lsan.supp"));
            ASSERT_TRUE(QFile::copy(m.captured(1), copy));
            lsan.replace(m.capturedStart(1), m.capturedLength(1), copy);
            env.insert(QStringLiteral("LSAN_OPTIONS"), lsan);
        }
    }
    ProgramRun r =
        RunProgram(program, {"--pdf", locked + "/aus.pdf", m_strSheet}, RunSetup().Env(env).Child([root] {
            if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(99);
        }));
    ASSERT_TRUE(r.finished);
    ASSERT_NE(r.exitCode, 99) << "could not become an ordinary user";
    EXPECT_EQ(r.exitCode, 1) << r.Err().toStdString();
    EXPECT_TRUE(r.Err().contains("Du hast keine Berechtigung, in diesen Ordner zu schreiben."))
        << r.Err().toStdString();
    EXPECT_FALSE(QFile::exists(locked + "/aus.pdf"));
}
#endif

#ifndef _WIN32 // a read-only volume from a mount namespace of the run's own
// A volume mounted read-only, in a mount namespace of the run's own where the system allows one.
TEST_F(OutputTest, AReadOnlyVolumeIsNamedSo) {
    const QString mount = dir.filePath("nurlesen");
    ASSERT_TRUE(QDir().mkdir(mount));
    const QString script = QStringLiteral("mount -t tmpfs -o ro none \"$1\" || exit 77; shift; exec \"$@\"");
    ProgramRun r = Run(QStringLiteral("unshare"),
                       {"-m", "sh", "-c", script, "sh", mount, QStringLiteral(MARKRECKON_BINARY), "--pdf",
                        mount + "/aus.pdf", m_strSheet});
    if (r.exitCode == 77 || (r.exitCode != 0 && r.Err().contains("unshare")))
        GTEST_SKIP() << "no mount namespace here: " << r.Err().toStdString();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1) << r.Err().toStdString();
    EXPECT_TRUE(r.Err().contains("nur zum Lesen eingebunden")) << r.Err().toStdString();
}
#endif

// 16,056,320 questions: 65,537 pages at 7 x 35, one more than a run can number. The sheet is
// refused whole instead of printing a part as if it were all.
TEST_F(OutputTest, ASheetOfMorePagesThanARunCanNumberIsRefused) {
    const quint32 n = 65536u * 245u;
    QByteArray bytes("\x00\xFF\xFF\xFF", 4);
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    bytes.append(QByteArray(static_cast<qsizetype>(n), 'A'));
    bytes.append('\x00');
    const QString sheet = Write("riesig.mrk", bytes);
    const QString out = dir.filePath("riesig.pdf");
    ProgramRun r = Pdf(out, sheet);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1) << r.Err().toStdString();
    EXPECT_TRUE(r.Err().contains("65537 Seiten")) << r.Err().toStdString();
    EXPECT_FALSE(QFile::exists(out));
}
} // namespace

#ifndef _WIN32 // the settings file; Windows keeps the settings in the registry
// A print run of a sheet that is already the most recent one writes its PDF and leaves the
// settings file as it was: not rewritten, not synced again.
TEST_F(OutputTest, APrintRunOfTheRecentSheetLeavesTheSettingsAlone) {
    const QString store = dir.filePath("config/Nolvex/MarkReckon.conf");
    const auto identity = [&store] {
        struct stat st {};
        const bool bThere = stat(QFile::encodeName(store).constData(), &st) == 0;
        return std::make_pair(bThere ? st.st_ino : ino_t(0), bThere ? st.st_mtim.tv_nsec : 0L);
    };
    ProgramRun first = Pdf(dir.filePath("eins.pdf"), m_strSheet);
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.Err().toStdString();
    const auto before = identity();
    ASSERT_NE(before.first, ino_t(0)) << "the first run noted the sheet as recent";
    const QByteArray contents = Read(store);
    EXPECT_TRUE(contents.contains("bogen.mrk")) << contents.toStdString();

    ProgramRun second = Pdf(dir.filePath("zwei.pdf"), m_strSheet);
    ASSERT_TRUE(second.finished);
    ASSERT_EQ(second.exitCode, 0) << second.Err().toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("zwei.pdf")).size() > 0);
    EXPECT_EQ(identity(), before);
    EXPECT_EQ(Read(store), contents);

    // Another sheet changes the list, and the file.
    const QString other = Write("anderer.mrk", QByteArray("\x01"
                                                          "A"
                                                          "\x01"
                                                          "A"
                                                          "\x00",
                                                          5));
    ProgramRun third = Pdf(dir.filePath("drei.pdf"), other);
    ASSERT_TRUE(third.finished);
    ASSERT_EQ(third.exitCode, 0) << third.Err().toStdString();
    EXPECT_NE(identity(), before);
}
#endif
