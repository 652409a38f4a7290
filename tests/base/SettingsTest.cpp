// The settings store reads what a person or another program may have put into the file: values
// that are no text and a file that is no regular file.
#include "base/Settings.h"
#include "base/NativeName.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
QStringList g_notes;

void Collect(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (context.category && QByteArray(context.category) == "markreckon.settings")
        g_notes << text;
}

// Catches the notes of markreckon.settings, which are off unless the rules turn them on.
class SettingsNotes {
public:
    SettingsNotes() {
        g_notes.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("markreckon.settings.info=true"));
        m_previous = qInstallMessageHandler(Collect);
    }
    ~SettingsNotes() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

private:
    QtMessageHandler m_previous;
};

class SettingsFile : public ::testing::Test {
protected:
    QString Write(const QByteArray& ini) {
        // A new name each time: Qt keeps a file it read and may miss a rewrite within the second.
        const QString path = dir.filePath(QStringLiteral("store-%1.ini").arg(++m_nFiles));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ini);
        file.close();
        SetSettingsFileForTests(path);
        return path;
    }
    QTemporaryDir dir;
    int m_nFiles = 0;
};
} // namespace

TEST_F(SettingsFile, AValueThatIsNoTextIsMissingAndNoted) {
    struct Case {
        const char* line;
        const char* read; // nullptr: the default, with a note
    } cases[] = {
        {"GruppeA=1, 2, 3", nullptr},                              // Qt reads a list
        {"GruppeA=@Rect(1 2 3 4)", nullptr},                       // and a rectangle
        {"GruppeA=@ByteArray(<td>)", nullptr},                     // and bytes
        {"GruppeA=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", nullptr}, // and a number
        {"GruppeA=\"1, 2, 3\"", "1, 2, 3"},
        {"GruppeA=<td class=a", "<td class=a"},
        {"GruppeA=", ""}, // an empty text stays empty
    };
    for (const Case& c : cases) {
        SettingsNotes notes;
        Write(QByteArray("[Suchschema]\n") + c.line + "\n");
        const std::string got = GetProfileString("Suchschema", "GruppeA", "STANDARD").Bytes();
        if (c.read) {
            EXPECT_EQ(got, c.read) << c.line;
            EXPECT_TRUE(g_notes.isEmpty()) << c.line;
        } else {
            EXPECT_EQ(got, "STANDARD") << c.line;
            ASSERT_EQ(g_notes.size(), 1) << c.line;
            EXPECT_TRUE(g_notes[0].contains(QStringLiteral("Suchschema/GruppeA")))
                << g_notes[0].toStdString();
        }
    }
}

TEST_F(SettingsFile, NotesAreOffUnlessTurnedOn) {
    g_notes.clear();
    QtMessageHandler previous = qInstallMessageHandler(Collect);
    Write("[Suchschema]\nGruppeA=1, 2, 3\n");
    EXPECT_EQ(GetProfileString("Suchschema", "GruppeA", "STANDARD").Bytes(), "STANDARD");
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_notes.isEmpty());
}

TEST_F(SettingsFile, FoldersAndRecentFilesOfTheWrongTypeAreEmpty) {
    SettingsNotes notes;
    Write("[Zuletzt]\nOrdnerBoegen=@Rect(1 2 3 4)\nOrdnerAntworten=/a, /b\n"
          "[Recent%20File%20List]\nFiles=@Size(3 4)\n");
    EXPECT_EQ(GetProfilePath("Zuletzt", "OrdnerBoegen"), QString());
    EXPECT_EQ(GetProfilePath("Zuletzt", "OrdnerAntworten"), QString());
    EXPECT_TRUE(GetRecentFiles().isEmpty());
    EXPECT_EQ(g_notes.size(), 3);

    Write("[Recent%20File%20List]\nFiles=/a/eins.mrk, /b/zwei.mrk\n");
    EXPECT_EQ(GetRecentFiles(), (QStringList{"/a/eins.mrk", "/b/zwei.mrk"}));
    Write("[Recent%20File%20List]\nFiles=/a/eins.mrk\n");
    EXPECT_EQ(GetRecentFiles(), QStringList{"/a/eins.mrk"});
}

// The store writes a byte of a name that is no UTF-8 (Latin-1 E4) as U+FFFD; the next start finds the
// file and the folder again.
#ifndef _WIN32 // names are UTF-16 on Windows: no byte of a name can be missing from UTF-8
TEST_F(SettingsFile, RecentFilesAndFoldersWhoseNamesAreNoUtf8AreFoundAgain) {
    const QByteArray folder = NativeName(dir.path()) + "/ordner-\xE4";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray file = folder + "/lat1-\xE4.mrk";
    ASSERT_EQ(::close(::open(file.constData(), O_WRONLY | O_CREAT, 0600)), 0);
    const QByteArray shown = QString::fromUtf8(file).toUtf8(); // as the store holds it
    Write("[Recent%20File%20List]\nFiles=" + shown +
          ", /a/zwei.mrk\n[Zuletzt]\nOrdnerBoegen=" + QString::fromUtf8(folder).toUtf8() + "\n");
    const QStringList recent = GetRecentFiles();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(NativeName(recent[0]), file);
    EXPECT_EQ(recent[1], "/a/zwei.mrk");
    EXPECT_EQ(NativeName(GetProfilePath("Zuletzt", "OrdnerBoegen")), folder);
    ::unlink(file.constData());
    ::rmdir(folder.constData());
}
#endif

// Reading a pipe waits for a writer: the store is not opened, the defaults hold, nothing is written.
#ifndef _WIN32 // the program's store is the registry on Windows, and there are no FIFOs
TEST_F(SettingsFile, APipeAsTheStoreGivesTheDefaults) {
    const QString fifo = dir.filePath(QStringLiteral("store.ini"));
    const QByteArray native = QFile::encodeName(fifo);
    ASSERT_EQ(mkfifo(native.constData(), 0600), 0);
    SetSettingsFileForTests(fifo);
    SettingsNotes notes;
    auto read = std::async(std::launch::async, [] {
        WriteProfileString("Suchschema", "GruppeA", "neu");
        return GetProfileString("Suchschema", "GruppeA", "STANDARD").Bytes();
    });
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Free the reader that waits in open() before failing.
        const int fd = open(native.constData(), O_WRONLY);
        if (fd >= 0)
            close(fd);
        read.wait();
        FAIL() << "the settings waited for a writer of the pipe";
    }
    EXPECT_EQ(read.get(), "STANDARD");
    EXPECT_FALSE(g_notes.isEmpty());
    EXPECT_TRUE(g_notes.last().contains(fifo)) << g_notes.last().toStdString();
    struct stat st {};
    ASSERT_EQ(stat(native.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "still the pipe";
}
#endif

namespace {
// The file's identity and contents: Qt writes a new file and renames it over the old one.
struct StoreState {
#ifndef _WIN32
    ino_t inode = 0;
#endif
    QByteArray bytes;
    bool operator==(const StoreState&) const = default;
};
StoreState StateOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
#ifdef _WIN32
    // No inode; the bytes tell.
    return {file.readAll()};
#else
    struct stat st {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    return {st.st_ino, file.readAll()};
#endif
}

// A path as the recent-file list holds it: absolute, which on Windows gives it a drive.
QString Absolute(const char* path) {
    return QFileInfo(QString::fromUtf8(path)).absoluteFilePath();
}
} // namespace

// A value the store already holds is not written again (Qt would rewrite and sync the file); a
// changed one is.
TEST_F(SettingsFile, OnlyAChangedValueIsWritten) {
    const QString path =
        Write("[Recent%20File%20List]\nFiles=" + Absolute("/a/eins.mrk").toUtf8() + ", " +
              Absolute("/b/zwei.mrk").toUtf8() + "\n[Zuletzt]\nOrdnerBoegen=/a\n[Suchschema]\nGruppeA=abc\n");
    const StoreState before = StateOf(path);
    AddRecentFile(QStringLiteral("/a/eins.mrk"));
    WriteProfilePath("Zuletzt", "OrdnerBoegen", QStringLiteral("/a"));
    WriteProfileString("Suchschema", "GruppeA", "abc");
    EXPECT_EQ(StateOf(path), before);

    const struct {
        std::function<void()> change;
        std::function<bool()> holds;
    } kChanges[] = {
        {[] { AddRecentFile(QStringLiteral("/b/zwei.mrk")); },
         [] {
             return GetRecentFiles() == QStringList{Absolute("/b/zwei.mrk"), Absolute("/a/eins.mrk")};
         }},
        {[] { RemoveRecentFile(QStringLiteral("/a/eins.mrk")); },
         [] { return GetRecentFiles() == QStringList{Absolute("/b/zwei.mrk")}; }},
        {[] { WriteProfilePath("Zuletzt", "OrdnerBoegen", QStringLiteral("/c")); },
         [] { return GetProfilePath("Zuletzt", "OrdnerBoegen") == "/c"; }},
        {[] { WriteProfileString("Suchschema", "GruppeA", "xyz"); },
         [] { return GetProfileString("Suchschema", "GruppeA", "").Bytes() == "xyz"; }},
    };
    for (size_t i = 0; i < std::size(kChanges); ++i) {
        const StoreState earlier = StateOf(path);
        kChanges[i].change();
        EXPECT_NE(StateOf(path), earlier) << "change " << i;
        EXPECT_TRUE(kChanges[i].holds()) << "change " << i;
    }
}
