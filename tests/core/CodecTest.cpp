/*
 * Checks how a sheet's three strings become bytes and come back, and how a document opens and
 * saves such files on a real file system. Store and Load run the same CData::Serialize in opposite
 * directions through an in-memory archive, so the format is tested without any file. The
 * DocumentFiles tests then drive CMarkReckonDoc inside a temporary folder and often use Store as
 * the expected content of what was saved. Failing paths are held to one rule: the document, its
 * modified flag and the old file stay as they were, and the German error text names the cause.
 * Parts that need POSIX links, pipes, signals or permissions are left out on Windows.
 */
#include "base/OutputFile.h"
#include "core/MarkReckonDoc.h"
#include "core/SheetBytes.h"
#include "support/CaseName.h"
#include "tests/support/Win1252Bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {
// Gives the exact bytes a save would produce. Serialize serves both directions, the archive's mode
// deciding which, so it runs on a copy and the caller's data can stay const.
QByteArray Store(const CData& data) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    CData copy = data;
    copy.Serialize(ar);
    // EXPECT rather than ASSERT, because a fatal gtest check cannot be used in a function that
    // returns a value.
    EXPECT_FALSE(ar.Failed());
    return buffer.data();
}

// Returns false when the archive failed while reading. Bytes left over after the third string do
// not count as failure here; the document tests look at those through GetForeignReason.
bool Load(const QByteArray& bytes, CData& data) {
    // QBuffer wants a pointer to a modifiable array, so the const input is copied; the copy must
    // outlive the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    data.Serialize(ar);
    return !ar.Failed();
}

// Takes the strings in the order in which they stand in the file: answers, solutions, comment.
// Tests that assign the result to a document's m_data call SetModifiedFlag themselves when they
// need the document to count as changed.
CData Sheet(std::string answers, std::string solutions, std::string comment) {
    CData d;
    d.m_strAnswers = W(std::move(answers));
    d.m_strSolutions = W(std::move(solutions));
    d.m_strComment = W(std::move(comment));
    return d;
}

TEST(Codec, ExactBytes) {
    // Each string is stored as its length followed by its characters, with no header or end mark,
    // so an empty sheet is three zero length bytes. The explicit sizes are needed because
    // QByteArray would otherwise stop at the first zero.
    EXPECT_EQ(Store(CData{}), QByteArray("\x00\x00\x00", 3));
    EXPECT_EQ(Store(Sheet("ABC", "ABD", "")), QByteArray("\x03"
                                                         "ABC"
                                                         "\x03"
                                                         "ABD"
                                                         "\x00",
                                                         9));
}

// One string length and the bytes that must stand before a string of that length.
struct PrefixCase {
    size_t length;
    QByteArray prefix;
};
// Found by gtest through the argument's namespace when it prints a parameter, so a failure shows
// the length instead of a dump of the object.
void PrintTo(const PrefixCase& c, std::ostream* os) {
    *os << c.length << " bytes";
}

class LengthPrefix : public ::testing::TestWithParam<PrefixCase> {};

// Runs once for each length below, with the other two strings empty so that only the prefix of the
// answers varies.
TEST_P(LengthPrefix, WrittenAndReadBack) {
    const PrefixCase& c = GetParam();
    CData d = Sheet(std::string(c.length, 'A'), "", "");
    QByteArray bytes = Store(d);
    EXPECT_EQ(bytes.left(c.prefix.size()), c.prefix);
    // The 2 stands for the zero length bytes of the empty solutions and comment. For 255
    // characters that makes 3 + 255 + 2 = 260 bytes.
    EXPECT_EQ(static_cast<size_t>(bytes.size()), c.prefix.size() + c.length + 2);
    CData back;
    ASSERT_TRUE(Load(bytes, back));
    EXPECT_EQ(back.m_strAnswers, d.m_strAnswers);
}

// The lengths sit on both sides of each change of prefix. Up to 254 one byte is enough; 255 needs
// FF and a little-endian 16-bit length. 65534 would be FF FE FF in that form, which is the start
// of the marker for wide strings, so it already moves on to FF FF FF and 32 bits. 70000 is
// 0x11170, hence 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Codec, LengthPrefix,
                         ::testing::Values(PrefixCase{254, QByteArray("\xFE", 1)},
                                           PrefixCase{255, QByteArray("\xFF\xFF\x00", 3)},
                                           PrefixCase{65533, QByteArray("\xFF\xFD\xFF", 3)},
                                           PrefixCase{65534, QByteArray("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
                                           PrefixCase{70000, QByteArray("\xFF\xFF\xFF\x70\x11\x01\x00", 7)}),
                         [](const ::testing::TestParamInfo<PrefixCase>& c) {
                             // gtest allows only letters, digits and underscores in these suffixes
                             // and each must be unique, so the length itself makes the name, for
                             // example Length254.
                             return "Length" + std::to_string(c.param.length);
                         });

TEST(Codec, RoundTripKeepsHighBytes) {
    // The literal is split after \xFC because a hex escape takes every hex digit that follows, and
    // the "f" of the next part would be swallowed. Byte 0x81 has no character in Windows-1252, so
    // this also shows that bytes pass through without a lossy conversion.
    CData d = Sheet("AB*E x", "ABCDE",
                    std::string("Pr\xFC"
                                "fung \x80 \x81",
                                11));
    CData back;
    ASSERT_TRUE(Load(Store(d), back));
    EXPECT_EQ(back.m_strAnswers, d.m_strAnswers);
    EXPECT_EQ(back.m_strSolutions, d.m_strSolutions);
    EXPECT_EQ(back.m_strComment, d.m_strComment);
}

TEST(Codec, TruncatedFilesFailAndChangeNothing) {
    // Each input ends before three whole strings are read. In the last one the first two strings
    // are empty and the comment claims 0x80000000 bytes, 2 GiB, with none following, so a length
    // must be checked against what is left wherever it appears.
    const QByteArray cases[] = {
        QByteArray(),              // empty
        QByteArray("\x00\x00", 2), // the comment's length byte is missing
        QByteArray("\x03"
                   "AB",
                   3),                     // string cut short
        QByteArray("\xFF\x00", 2),         // 16-bit prefix cut short
        QByteArray("\xFF\xFF\xFF\x01", 4), // 32-bit prefix cut short
        // Claims 4 GiB - 1 bytes: must fail at once, without allocating them.
        QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                   "ABC",
                   10),
        QByteArray("\x00\x00\xFF\xFF\xFF\x00\x00\x00\x80", 9),
    };
    // The sheet is filled beforehand so that a half-finished load would show. With 00 00 two empty
    // strings are read before the third is missed, and still the answers must be "KEEP": new
    // values may be taken over only after all three strings have been read.
    for (const QByteArray& bytes : cases) {
        CData d = Sheet("KEEP", "THIS", "SHEET");
        EXPECT_FALSE(Load(bytes, d)) << bytes.toHex().toStdString();
        EXPECT_EQ(d.m_strAnswers, "KEEP");
        EXPECT_EQ(d.m_strSolutions, "THIS");
        EXPECT_EQ(d.m_strComment, "SHEET");
    }
}

TEST(Codec, TrailingBytesIgnored) {
    CData d;
    // The sheet ends after five bytes, 01 A 01 B 00. The count of 13 covers "garbage" and the
    // literal's own closing zero, so eight bytes follow the sheet, and Load still succeeds.
    ASSERT_TRUE(Load(QByteArray("\x01"
                                "A\x01"
                                "B\x00garbage",
                                13),
                     d));
    EXPECT_EQ(d.m_strAnswers, "A");
    EXPECT_EQ(d.m_strSolutions, "B");
    EXPECT_EQ(d.m_strComment, "");
}

// Wide strings of other writers are read as UTF-16LE and converted; what Windows-1252 lacks is '?'.
TEST(Codec, WideStringMarkerConverted) {
    // After FF FE FF comes the string's length prefix, which counts 16-bit units, not bytes: 03
    // announces six bytes of text. The marker belongs to one string only, so the plain empty
    // solutions may follow directly.
    QByteArray bytes("\xFF\xFE\xFF\x03"
                     "A\x00"
                     "B\x00"
                     "C\x00",
                     10);
    bytes += QByteArray("\x00", 1);
    // Four units are read low byte first: U+00FC becomes FC, U+20AC becomes 80, U+043A has no
    // place in Windows-1252 and becomes '?', and '!' stays.
    bytes += QByteArray("\xFF\xFE\xFF\x04"
                        "\xFC\x00"
                        "\xAC\x20"
                        "\x3A\x04"
                        "!\x00",
                        12); // ü € Cyrillic !
    CData d;
    ASSERT_TRUE(Load(bytes, d));
    EXPECT_EQ(d.m_strAnswers, "ABC");
    EXPECT_EQ(d.m_strSolutions, "");
    EXPECT_EQ(d.m_strComment, std::string("\xFC\x80?!", 4));
    // Five units need ten bytes and two are there, so the check against the remaining bytes must
    // use the doubled length.
    EXPECT_FALSE(Load(QByteArray("\xFF\xFE\xFF\x05"
                                 "A\x00",
                                 6),
                      d)); // claims more than there is
}

// The first bytes of a file tell a sheet of this program from a text without reading it all.
TEST(Codec, TheHeadOfAFileRulesOutWhatCannotBeASheet) {
    // The prefix announces 0x1000 = 4096 characters, but the head holds just 3 + 1021 = 1024
    // bytes. The check must then decide from the file size, since it cannot see where the string
    // ends.
    const std::string longHead = std::string("\xFF\x00\x10", 3) + std::string(1021, 'A'); // 4096 bytes
    // CouldBeOwnSheet walks the length bytes and compares where they lead with the file size. A
    // text fails because its first letter is taken as a length: 'A' is 65, far more than the ten
    // bytes of "ABCDEABCDE". In the last case the wide string takes six bytes, and the remaining
    // three can still hold a one-letter string and an empty one, so the answer has to stay true.
    const struct {
        const char* name;
        std::string head;
        int64_t size;
        bool could;
    } cases[] = {
        {"empty sheet", std::string("\x00\x00\x00", 3), 3, true},
        {"small sheet",
         std::string("\x03"
                     "ABC"
                     "\x03"
                     "ABD"
                     "\x00",
                     9),
         9, true},
        {"a byte more than its strings",
         std::string("\x03"
                     "ABC"
                     "\x03"
                     "ABD"
                     "\x00",
                     9),
         10, false},
        {"answer list", "1. A\n2. B\n3. C\n", 15, false},
        {"line feed in a string",
         std::string("\x01"
                     "A"
                     "\x01"
                     "\n"
                     "\x00",
                     5),
         5, false},
        {"one line of letters", "ABCDEABCDE", 10, false},
        {"length past the end",
         std::string("\x05"
                     "AB",
                     3),
         3, false},
        {"too short", std::string("\x00\x00", 2), 2, false},
        {"a string longer than the head", longHead, 3 + 4096 + 2, true},
        {"the same, the file too short for it", longHead, 3000, false},
        {"16-bit characters",
         std::string("\xFF\xFE\xFF\x01"
                     "A",
                     5),
         9, true},
    };
    // The size is passed separately because the head may be only the beginning of the file; true
    // means "not ruled out", not "is a sheet".
    for (const auto& c : cases)
        EXPECT_EQ(CouldBeOwnSheet(c.head, c.size), c.could) << c.name;
}

// The fuzzer starts from these seeds; each must be a sheet the loader takes, or the fuzzer begins
// outside the road it is meant to explore.
TEST(Codec, FuzzSeedsAreSheets) {
    const struct {
        const char* name;
        const char* answers;
        const char* solutions;
    } seeds[] = {{"empty", "", ""}, {"small", "ABC", "ABD"}, {"wide", "AB", ""}};
    // The seed's name is appended directly, so the macro must be a string literal that ends with a
    // slash.
    const QString dir = QStringLiteral(MARKRECKON_FUZZ_SEEDS);
    for (const auto& seed : seeds) {
        QFile file(dir + QString::fromUtf8(seed.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.name;
        CData d;
        ASSERT_TRUE(Load(file.readAll(), d)) << seed.name;
        EXPECT_EQ(d.m_strAnswers, seed.answers) << seed.name;
        EXPECT_EQ(d.m_strSolutions, seed.solutions) << seed.name;
        EXPECT_EQ(d.m_strComment, "") << seed.name;
    }
}

// gtest builds a new fixture for each test, so every test starts in its own empty folder, and
// QTemporaryDir deletes it with its content afterwards. Tests that take permissions away from a
// folder must give them back before they end, or that removal fails.
class DocumentFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) { return dir.filePath(QString::fromUtf8(name)); }
    // A file that cannot be opened gives an empty array. This cannot pass for a saved sheet, since
    // even an empty sheet has three bytes.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

// Follows one document through its ordinary life. OnUpdateFileSave tells whether Save has
// something to do: false for a new document, true once it is modified, false again after saving.
// The title turns from the placeholder into the file's name with the first save.
TEST_F(DocumentFiles, NewSaveOpen) {
    CMarkReckonDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.OnUpdateFileSave());
    EXPECT_EQ(doc.GetTitle(), "Unbenannt");
    ASSERT_TRUE(doc.OnSaveDocument(Path("empty.mrk")));
    EXPECT_EQ(Read(Path("empty.mrk")), QByteArray("\x00\x00\x00", 3));

    doc.m_data = Sheet("ABC", "ABD", "Physikum");
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnUpdateFileSave());
    ASSERT_TRUE(doc.OnSaveDocument(Path("sheet.mrk")));
    EXPECT_FALSE(doc.OnUpdateFileSave());
    EXPECT_EQ(doc.GetTitle(), "sheet.mrk");

    CMarkReckonDoc other;
    other.OnNewDocument();
    // Filled before the open so that the checks below can tell whether OnOpenDocument or
    // OnNewDocument touches the evaluation; neither may, although both replace the sheet.
    other.m_astrEvaluation = {"r  1  A", "summary"};
    ASSERT_TRUE(other.OnOpenDocument(Path("sheet.mrk")));
    EXPECT_EQ(other.m_data.m_strAnswers, "ABC");
    EXPECT_EQ(other.m_data.m_strComment, "Physikum");
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(other.m_astrEvaluation.size(), 2u); // not part of the file, not emptied by Open
    EXPECT_TRUE(other.OnNewDocument());
    EXPECT_EQ(other.m_data.m_strAnswers, "");
    EXPECT_EQ(other.m_astrEvaluation.size(), 2u);
}

// Three ways to fail take the same exit: a file cut short, a missing file and a folder in place of
// a file. None may alter the sheet, the modified flag or the title, or the user would lose unsaved
// work by picking a wrong file.
TEST_F(DocumentFiles, FailedOpenKeepsDocument) {
    QFile f(Path("short.mrk"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x00\x00", 2);
    f.close();
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    doc.m_data = Sheet("AB", "AB", "");
    doc.SetModifiedFlag();
    for (const QString& path : {Path("short.mrk"), Path("missing.mrk"), dir.path()}) {
        QString error;
        EXPECT_FALSE(doc.OnOpenDocument(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains("kann nicht geöffnet werden")) << error.toStdString();
        EXPECT_EQ(doc.m_data.m_strAnswers, "AB");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetTitle(), "Unbenannt");
    }
}

// "1. A\n2. B\n..." as a text file of answers holds them.
QByteArray AnswerList(int questions) {
    QByteArray text;
    // The letters go round with the question number: question 1 gets A, 5 gets E and 6 gets A
    // again.
    for (int q = 1; q <= questions; ++q)
        text += QByteArray::number(q) + ". " + "ABCDE"[(q - 1) % 5] + "\n";
    return text;
}

// What a load reads is taken as it stands; a file this program cannot have written is noted.
TEST_F(DocumentFiles, FileOfAnotherWriterIsNoted) {
    using D = CMarkReckonDoc;
    // Every entry loads; only the noted reason differs. The 108-line text shows how a text passes
    // as a sheet: '1' is 49, so the answers take 49 bytes; the next byte is a line feed, a length
    // of 10; then a 'B' announces 66. The strings end after 128 of the 648 bytes. They contain
    // line feeds as well, so trailing bytes are reported ahead of control characters.
    const struct {
        const char* name;
        QByteArray bytes;
        int reason;
    } files[] = {
        {"empty", QByteArray("\x00\x00\x00", 3), D::foreignNone},
        {"sheet",
         QByteArray("\x03"
                    "ABC"
                    "\x03"
                    "ABD"
                    "\x04"
                    "Test",
                    13),
         D::foreignNone},
        {"high bytes", QByteArray("\x01\xC4\x01\x80\x01\xFF", 6), D::foreignNone},
        {"wide",
         QByteArray("\xFF\xFE\xFF\x02"
                    "A\x00"
                    "B\x00"
                    "\x00\x00",
                    10),
         D::foreignNone},
        {"wide, all in Windows-1252", // ü €
         QByteArray("\x00\x00\xFF\xFE\xFF\x02"
                    "\xFC\x00"
                    "\xAC\x20",
                    10),
         D::foreignNone},
        {"wide, Cyrillic", // the comment would be saved as "?"
         QByteArray("\x00\x00\xFF\xFE\xFF\x01"
                    "\x3A\x04",
                    8),
         D::foreignLostCharacters},
        {"wide, outside the BMP in the answers",
         QByteArray("\xFF\xFE\xFF\x02"
                    "\x3D\xD8\x00\xDE"
                    "\x00\x00",
                    10),
         D::foreignLostCharacters},
        {"one byte more", QByteArray("\x00\x00\x00\x00", 4), D::foreignTrailingBytes},
        {"text file", AnswerList(108), D::foreignTrailingBytes}, // 648 bytes, read as three strings
        {"line feed",
         QByteArray("\x03"
                    "A\nB"
                    "\x00\x00",
                    6),
         D::foreignControlChars},
        {"tab in comment",
         QByteArray("\x00\x00\x03"
                    "a\tb",
                    6),
         D::foreignControlChars},
        {"delete", QByteArray("\x00\x01\x7F\x00", 4), D::foreignControlChars},
    };
    for (const auto& f : files) {
        QFile out(Path(f.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        // Closed before the open below, since buffered bytes reach the disk only then. A fresh
        // document in each round keeps the note of one file from standing in for the next.
        out.close();
        CMarkReckonDoc doc;
        doc.OnNewDocument();
        ASSERT_TRUE(doc.OnOpenDocument(Path(f.name))) << f.name;
        EXPECT_EQ(doc.GetForeignReason(), f.reason) << f.name;
    }
}

// The note lasts until the file is one this program wrote, and a failed load keeps it.
TEST_F(DocumentFiles, ForeignNoteEndsWithASaveOrNew) {
    QFile out(Path("longer.mrk"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The sheet ends after four bytes, 01 A 00 00, and "rest" is what makes it foreign.
    out.write("\x01"
              "A\x00\x00"
              "rest",
              8);
    out.close();
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnOpenDocument(Path("longer.mrk")));
    EXPECT_EQ(doc.m_data.m_strAnswers, "A");
    EXPECT_EQ(doc.GetForeignReason(), CMarkReckonDoc::foreignTrailingBytes);
    EXPECT_FALSE(doc.OnOpenDocument(Path("missing.mrk")));
    EXPECT_EQ(doc.GetForeignReason(), CMarkReckonDoc::foreignTrailingBytes);
    ASSERT_TRUE(doc.OnSaveDocument(Path("own.mrk")));
    EXPECT_EQ(doc.GetForeignReason(), CMarkReckonDoc::foreignNone);
    // Loaded a second time to bring the note back, because the save has cleared it and
    // OnNewDocument needs something to clear.
    ASSERT_TRUE(doc.OnOpenDocument(Path("longer.mrk")));
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetForeignReason(), CMarkReckonDoc::foreignNone);
}

// Size or modification time changed by another writer since the read or the last save.
TEST_F(DocumentFiles, ChangeOnDiskIsSeen) {
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    // A document that has no file yet has nothing to compare and reports no change.
    EXPECT_FALSE(doc.IsFileChangedOnDisk());
    doc.m_data = Sheet("AB", "AB", "");
    ASSERT_TRUE(doc.OnSaveDocument(Path("s.mrk")));
    EXPECT_FALSE(doc.IsFileChangedOnDisk());
    {
        // The inner block closes the file, so the added byte is on disk before the document looks.
        QFile f(Path("s.mrk"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    }
    EXPECT_TRUE(doc.IsFileChangedOnDisk()) << "longer";
    // Opening takes the file's present size and time as the new reference, even though the
    // appended byte makes it a foreign file.
    ASSERT_TRUE(doc.OnOpenDocument(Path("s.mrk")));
    EXPECT_FALSE(doc.IsFileChangedOnDisk()) << "read again";
    {
        QFile f(Path("s.mrk"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Five seconds are well beyond the coarse time stamps of some file systems. The size stays
        // the same, so only the comparison of times can notice this change.
        const QDateTime later = f.fileTime(QFileDevice::FileModificationTime).addSecs(5);
        ASSERT_TRUE(f.setFileTime(later, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(doc.IsFileChangedOnDisk()) << "same size, other time";
    ASSERT_TRUE(doc.OnSaveDocument(Path("s.mrk")));
    EXPECT_FALSE(doc.IsFileChangedOnDisk()) << "saved over";
    // A deleted file counts as not changed: there is no other writer's content that a save could
    // overwrite.
    QFile::remove(Path("s.mrk"));
    EXPECT_FALSE(doc.IsFileChangedOnDisk()) << "gone";
}

TEST_F(DocumentFiles, FailedSaveLeavesOldFileAndModifiedFlag) {
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    doc.m_data = Sheet("OLD", "OLD", "");
    ASSERT_TRUE(doc.OnSaveDocument(Path("keep.mrk")));
    const QByteArray before = Read(Path("keep.mrk"));

    // From here on the document differs from its file, so each failed save below can be checked on
    // both sides: the flag must stay set and the file must keep the "OLD" bytes.
    doc.m_data = Sheet("NEW", "NEW", "");
    doc.SetModifiedFlag();
    QString error;
    // A vanished folder.
    EXPECT_FALSE(doc.OnSaveDocument(Path("gone/x.mrk"), &error));
    EXPECT_TRUE(error.contains("kann nicht gespeichert werden")) << error.toStdString();
    EXPECT_TRUE(error.contains("Der Ordner existiert nicht.")) << error.toStdString();
    EXPECT_FALSE(error.contains("bisherige Datei")) << "there was none: " << error.toStdString();
    EXPECT_TRUE(doc.IsModified());
#ifndef _WIN32
    // No permission to write into the folder (root ignores permissions, so only check when they bite).
    ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0500), 0);
    if (geteuid() != 0) {
        EXPECT_FALSE(doc.OnSaveDocument(Path("keep.mrk"), &error));
        EXPECT_TRUE(error.contains("keine Berechtigung")) << error.toStdString();
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(Read(Path("keep.mrk")), before);
    }
    // Write permission is needed again for the next save and for removing the folder at the end.
    chmod(dir.path().toLocal8Bit().constData(), 0700);
    // A file size limit: with the program's own start-up setting the write fails and is reported;
    // without it the signal would end this test program.
    {
        IgnoreFileSizeSignal();
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit is lowered. An ordinary process may raise it again up to the hard
        // limit, which makes the restoring call below possible without root.
        struct rlimit small = old;
        small.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The stored sheet has 1 + 200 + 2 = 203 bytes, well over the limit of 64, so the write
        // fails partway.
        doc.m_data = Sheet(std::string(200, 'A'), "", "");
        // The result is kept and checked later because the limit holds for the whole process: it
        // has to be lifted before gtest writes any output of its own.
        bool saved = doc.OnSaveDocument(Path("keep.mrk"), &error);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(error.contains("größer, als das System")) << error.toStdString();
        EXPECT_TRUE(error.contains("Die bisherige Datei bleibt unverändert.")) << error.toStdString();
        EXPECT_TRUE(doc.IsModified());
    }
#endif
    EXPECT_EQ(Read(Path("keep.mrk")), before);
}
// Saving a sheet over its own file is the ordinary Save; through a link the file it names is
// replaced and the link stays.
TEST_F(DocumentFiles, SaveOverItsOwnFileAndThroughALink) {
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    doc.m_data = Sheet("AB", "AB", "");
    ASSERT_TRUE(doc.OnSaveDocument(Path("own.mrk")));
    // A different length from the first save, so the file's content proves that the second save
    // really took place.
    doc.m_data = Sheet("ABC", "ABC", "");
    doc.SetModifiedFlag();
    QString error;
    EXPECT_TRUE(doc.OnSaveDocument(doc.GetPathName(), &error)) << error.toStdString();
    EXPECT_EQ(Read(Path("own.mrk")), Store(doc.m_data));
    EXPECT_FALSE(doc.IsModified());

#ifndef _WIN32 // QFile::link makes a shortcut on Windows, no symbolic link
    ASSERT_TRUE(QFile::link(Path("own.mrk"), Path("link.mrk")));
    // An unusual mode, set on purpose: a new file made by the save would hardly get 0640 by
    // itself, so finding it afterwards shows that it was carried over.
    ASSERT_EQ(chmod(Path("own.mrk").toLocal8Bit().constData(), 0640), 0);
    doc.m_data = Sheet("ABCD", "ABCD", "");
    EXPECT_TRUE(doc.OnSaveDocument(Path("link.mrk"), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Path("link.mrk")).isSymLink());
    EXPECT_EQ(Read(Path("own.mrk")), Store(doc.m_data));
    struct stat st {};
    ASSERT_EQ(stat(Path("own.mrk").toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    // The two entries are own.mrk and link.mrk. Hidden and system entries are counted too, so that
    // a leftover cannot escape by its kind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
        << "no temporary file left";
#else
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1)
        << "no temporary file left";
#endif
}

#ifndef _WIN32 // no FIFOs on Windows (named pipes are made by a server, not in a folder)
TEST_F(DocumentFiles, SaveIntoAPipeWritesTheBytesAndKeepsThePipe) {
    const QByteArray fifo = Path("rohr").toLocal8Bit();
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // The reader must exist before the save, since a pipe without one is refused as
    // FileCause::NoReader. O_NONBLOCK lets this open return at once although nobody writes yet.
    const int fd = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    doc.m_data = Sheet("ABC", "ABD", "");
    QString error;
    EXPECT_TRUE(doc.OnSaveDocument(Path("rohr"), &error)) << error.toStdString();
    char bytes[64];
    const ssize_t n = read(fd, bytes, sizeof bytes); // small enough to sit in the pipe
    close(fd);
    // A failed read gives -1, which QByteArray would take as "measure up to the first zero" in an
    // unfilled buffer; clamping to 0 turns it into a plain mismatch.
    EXPECT_EQ(QByteArray(bytes, static_cast<int>(std::max<ssize_t>(n, 0))), Store(doc.m_data));
    struct stat st {};
    ASSERT_EQ(stat(fifo.constData(), &st), 0);
    // A save that renamed a temporary file over the name would leave a regular file here, so a
    // pipe has to be written directly.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
#endif

TEST(FileCauses, EachCauseHasItsOwnSentence) {
    struct Case {
        int nErrno;
        FileCause cause;
        const char* part;
    };
    // Several error numbers may share a cause, as EACCES and EPERM do. EIO stands for the numbers
    // without a sentence of their own, which end up as Other. EDQUOT is not defined on every
    // platform, hence the guard.
    const Case cases[] = {
        {EACCES, FileCause::NoPermission, "keine Berechtigung"},
        {EPERM, FileCause::NoPermission, "keine Berechtigung"},
        {EROFS, FileCause::ReadOnlyFileSystem, "nur zum Lesen eingebunden"},
        {ENOSPC, FileCause::NoSpace, "kein Platz mehr frei"},
#ifdef EDQUOT
        {EDQUOT, FileCause::QuotaExceeded, "Speicherkontingent"},
#endif
        {EFBIG, FileCause::FileTooLarge, "größer, als das System"},
        {ENOENT, FileCause::MissingFolder, "Der Ordner existiert nicht."},
        {ENOTDIR, FileCause::MissingFolder, "Der Ordner existiert nicht."},
        {EISDIR, FileCause::IsFolder, "ein Ordner, keine Datei"},
        {ENXIO, FileCause::NoReader, "liest niemand"},
        {EPIPE, FileCause::ReaderGone, "aufgehört zu lesen"},
        {EIO, FileCause::Other, "Fehler des Systems"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileCauseOf(c.nErrno), c.cause) << c.nErrno;
        EXPECT_TRUE(FileCauseText(c.cause).contains(QString::fromUtf8(c.part))) << c.nErrno;
    }
    // The causes found before any write have their own sentences too.
    EXPECT_TRUE(FileCauseText(FileCause::ReadOnlyFile).contains("schreibgeschützt"));
    EXPECT_TRUE(FileCauseText(FileCause::SameAsInput).contains("aus der gelesen wird"));
    EXPECT_TRUE(FileCauseText(FileCause::NotAFile).contains("keine gewöhnliche Datei"));
    QStringList texts;
    // Walks the enum by number, so new causes belong between NoPermission and Other to be covered.
    for (int c = static_cast<int>(FileCause::NoPermission); c <= static_cast<int>(FileCause::Other); ++c)
        texts << FileCauseText(static_cast<FileCause>(c));
    texts.removeDuplicates();
    // With NoPermission as 1 the loop adds exactly as many texts as the value of Other. If two
    // causes shared a sentence, removeDuplicates would shrink the list and the count would fall
    // short.
    EXPECT_EQ(texts.size(), static_cast<int>(FileCause::Other));
}

// A write-protected file stays protected (root may write it anyway).
TEST_F(DocumentFiles, AWriteProtectedFileIsNamedSo) {
#ifndef _WIN32
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes protected files";
#endif
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnSaveDocument(Path("ro.mrk")));
    const QByteArray before = Read(Path("ro.mrk"));
#ifdef _WIN32
    // Qt gives the file the read-only attribute.
    ASSERT_TRUE(QFile::setPermissions(Path("ro.mrk"), QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
#else
    // The folder stays writable, and POSIX allows renaming over a read-only file there. The
    // refusal must therefore come from looking at the file's own permissions, not from a failing
    // system call.
    ASSERT_EQ(chmod(Path("ro.mrk").toLocal8Bit().constData(), 0444), 0);
#endif
    doc.m_data = Sheet("A", "A", "");
    doc.SetModifiedFlag();
    QString error;
    EXPECT_FALSE(doc.OnSaveDocument(Path("ro.mrk"), &error));
    EXPECT_TRUE(error.contains("schreibgeschützt")) << error.toStdString();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Read(Path("ro.mrk")), before);
}

// A file that cannot be read says why: the system's answer, not a guess from the folder.
#ifndef _WIN32 // links and a trailing slash; Windows' causes: WindowsLoad.AFailedOpenNamesTheCause
TEST_F(DocumentFiles, AFailedOpenNamesTheRealCause) {
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnSaveDocument(Path("s.mrk")));
    // The two links name each other, so following either never ends. The first one points to
    // nothing until the second is made, which a symbolic link allows.
    ASSERT_TRUE(QFile::link(Path("kreis1"), Path("kreis2")));
    ASSERT_TRUE(QFile::link(Path("kreis2"), Path("kreis1")));
    ASSERT_TRUE(QFile::link(Path("nichts.mrk"), Path("ins-leere.mrk")));
    QString tooLong = dir.path();
    // Each step adds a short name, so only the path as a whole exceeds the limit. None of these
    // folders exists, yet the length has to be named as the cause and not the missing folder.
    while (tooLong.size() <= 4096)
        tooLong += QStringLiteral("/ordner");
    const struct {
        QString path;
        const char* cause;
    } cases[] = {
        {Path("s.mrk/"), "Hinter dem Namen steht „/“, doch „"},
        {Path("s.mrk/x.mrk"), "Ein Teil des Pfades ist eine Datei, kein Ordner."},
        {Path("kreis1"), "führen im Kreis"},
        {tooLong + QStringLiteral("/s.mrk"), "länger, als das System erlaubt"},
        {Path("ins-leere.mrk"), "symbolische Verknüpfung auf eine Datei, die es nicht gibt"},
        {Path("fehlt/s.mrk"), "Der Ordner, in dem sie liegen soll, existiert nicht."},
        {Path("fehlt.mrk"), "Die Datei existiert nicht."},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(doc.OnOpenDocument(c.path, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.cause))) << error.toStdString();
        // The plain "does not exist" sentence may appear only in the case that expects it; a
        // dangling link or a missing folder must not also be described that way.
        EXPECT_FALSE(error.contains("Die Datei existiert nicht.") &&
                     std::string(c.cause) != "Die Datei existiert nicht.")
            << error.toStdString();
    }
}
#endif

// A file this user may not read, and a folder this user may not enter: the user is made an
// ordinary one in a child, since root reads everything.
#ifndef _WIN32 // needs fork and setuid
TEST_F(DocumentFiles, AFileOrFolderThatMayNotBeReadIsNamedSo) {
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(QDir().mkdir(Path("offen")));
    ASSERT_TRUE(QDir().mkdir(Path("zu")));
    ASSERT_TRUE(doc.OnSaveDocument(Path("offen/privat.mrk")));
    ASSERT_TRUE(doc.OnSaveDocument(Path("zu/s.mrk")));
    ASSERT_EQ(chmod(Path("offen/privat.mrk").toLocal8Bit().constData(), 0600), 0);
    // The folder can be entered but not written, which has nothing to do with reading the file.
    // The check further down that the first message does not mention a folder depends on this.
    ASSERT_EQ(chmod(Path("offen").toLocal8Bit().constData(), 0555), 0); // not writable either
    ASSERT_EQ(chmod(Path("zu").toLocal8Bit().constData(), 0700), 0);
    // QTemporaryDir makes its folder for the owner alone; without this the child would already be
    // stopped here and both messages would blame the folder.
    ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    const bool bRoot = geteuid() == 0;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        // Groups go first and the user last, because after setuid the process no longer has the
        // right to change its groups. The exit codes 99 and 98 tell a failed change of user from a
        // failed write to the pipe.
        if (bRoot && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        QByteArray out;
        for (const char* name : {"offen/privat.mrk", "zu/s.mrk"}) {
            CMarkReckonDoc other;
            QString error;
            other.OnOpenDocument(Path(name), &error);
            // A zero byte ends each message, so the parent can split the stream again whatever
            // text the messages hold.
            out += error.toUtf8() + '\0';
        }
        const ssize_t n = write(pipeFds[1], out.constData(), static_cast<size_t>(out.size()));
        // _exit leaves at once, without running destructors; otherwise the child's copy of the
        // fixture would delete the folder the parent still uses.
        _exit(n == out.size() ? 0 : 98);
    }
    // The parent must give up its own writing end, or the read loop below would never see the end
    // of the data and would wait forever.
    close(pipeFds[1]);
    QByteArray got;
    char buffer[4096];
    // Reading comes before waitpid, so a child that fills the pipe can go on writing and finish.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    chmod(Path("offen").toLocal8Bit().constData(), 0700);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Two messages, each ended by a zero, split into three parts with an empty one at the end,
    // hence "at least 2".
    const QList<QByteArray> errors = got.split('\0');
    ASSERT_GE(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains("Du hast keine Berechtigung, sie zu lesen.")) << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains("Ordner")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains("den Ordner zu öffnen, in dem sie liegt")) << errors[1].toStdString();
}
#endif

// A link to a file that does not exist yet is written through: the file it names is made and
// the link stays, as for a link to a file that exists.
#ifndef _WIN32 // QFile::link makes a shortcut on Windows, no symbolic link
TEST_F(DocumentFiles, ALinkToNothingIsWrittenThrough) {
    ASSERT_TRUE(QDir().mkdir(Path("ziel")));
    // The targets are relative and count from the folder the link lies in, not from the working
    // folder of the program. Saving to kette.mrk has to go over verweis.mrk to ziel/neu.mrk, and
    // both links must survive.
    ASSERT_TRUE(QFile::link(QStringLiteral("ziel/neu.mrk"), Path("verweis.mrk")));
    ASSERT_TRUE(QFile::link(QStringLiteral("verweis.mrk"), Path("kette.mrk"))); // a link to the link
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    doc.m_data = Sheet("AB", "AB", "");
    QString error;
    ASSERT_TRUE(doc.OnSaveDocument(Path("kette.mrk"), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Path("kette.mrk")).isSymLink());
    EXPECT_TRUE(QFileInfo(Path("verweis.mrk")).isSymLink());
    EXPECT_EQ(Read(Path("ziel/neu.mrk")), Store(doc.m_data));
    // Its folder missing: the save says so and makes nothing.
    ASSERT_TRUE(QFile::link(QStringLiteral("fehlt/neu.mrk"), Path("ins-leere.mrk")));
    EXPECT_FALSE(doc.OnSaveDocument(Path("ins-leere.mrk"), &error));
    EXPECT_TRUE(error.contains("Der Ordner existiert nicht.")) << error.toStdString();
    EXPECT_FALSE(error.contains("bisherige Datei")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Path("ins-leere.mrk")).isSymLink());
}
#endif

// MakeFolders makes all missing levels at once and treats a folder that is already there as
// success, with or without a trailing slash. A file in the way gives NotAFolder, whether it is the
// last part of the path or one in the middle.
TEST_F(DocumentFiles, FoldersAreMadeOrTheCauseIsNamed) {
    EXPECT_EQ(MakeFolders(Path("a/b/c")), FileCause::None);
    EXPECT_TRUE(QFileInfo(Path("a/b/c")).isDir());
    EXPECT_EQ(MakeFolders(Path("a/b/c/")), FileCause::None);
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnSaveDocument(Path("datei")));
    EXPECT_EQ(MakeFolders(Path("datei")), FileCause::NotAFolder);
    EXPECT_EQ(MakeFolders(Path("datei/unter")), FileCause::NotAFolder);
    EXPECT_TRUE(FileCauseText(FileCause::NotAFolder).contains("kein Ordner"));
}

// The window saves through the same file as the command line: a signal during the save removes
// the temporary file and ends the program with that signal. The save runs in a child.
#ifndef _WIN32 // needs fork and POSIX signals
TEST_F(DocumentFiles, ASignalDuringASaveLeavesNoTemporaryFile) {
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    doc.m_data = Sheet("AB", "AB", "alt");
    ASSERT_TRUE(doc.OnSaveDocument(Path("bogen.mrk")));
    const QByteArray before = Read(Path("bogen.mrk"));
    // 64 million bytes keep the child writing long enough for the parent to catch it while the
    // temporary file exists.
    doc.m_data = Sheet("AB", "AB", std::string(64 * 1000 * 1000, 'k'));
    // The pattern asks for a dot and six more characters after the name, so bogen.mrk itself never
    // matches.
    auto temporary = [&] {
        return !QDir(dir.path()).entryList({"bogen.mrk.??????"}, QDir::Files | QDir::Hidden).isEmpty();
    };
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(nSignal);
        bool bSent = false;
        int status = 0;
        // The child may finish before its temporary file is noticed, so a missed round is repeated
        // up to five times. Only the failure to catch any save counts as an error, at the ASSERT
        // after the loop.
        for (int attempt = 0; attempt < 5 && !bSent; ++attempt) {
            const pid_t pid = fork();
            if (pid == 0)
                _exit(doc.OnSaveDocument(Path("bogen.mrk")) ? 0 : 1);
            // With WNOHANG the result is 0 as long as the child runs. The loop ends with the call
            // that collects the child, so status then holds how it ended.
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (!bSent && temporary()) {
                    // The child is frozen first and the temporary file looked for again, since the
                    // save could have finished between the first look and the stop. Only then is
                    // it certain that the signal falls into the write.
                    kill(pid, SIGSTOP);
                    waitpid(pid, &status, WUNTRACED);
                    const bool bStopped = WIFSTOPPED(status);
                    if (bStopped && temporary()) {
                        // The signal waits while the child is stopped and is delivered when
                        // SIGCONT lets it go on.
                        kill(pid, nSignal);
                        bSent = true;
                    }
                    kill(pid, SIGCONT);
                    // If the child ended before the stop took hold, the waitpid above has already
                    // collected it and nothing is left to wait for; the next attempt starts a new
                    // one.
                    if (!bStopped)
                        break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        ASSERT_TRUE(bSent) << "no save was caught while it wrote";
        // The child must end by the signal itself and not by an exit code, so that whoever started
        // the program sees the true reason.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == nSignal) << "status " << status;
        EXPECT_FALSE(temporary());
        EXPECT_EQ(Read(Path("bogen.mrk")), before);
    }
}
#endif

// The old file's access list comes along with its mode; a file without one gets none.
#ifndef _WIN32 // POSIX access lists in extended attributes
TEST_F(DocumentFiles, AnAccessListStaysWithTheFile) {
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnSaveDocument(Path("liste.mrk")));
    const QByteArray path = Path("liste.mrk").toLocal8Bit();
    // user::rw- user:4242:r-- group::r-- mask::r-- other::---
    const unsigned char acl[] = {2,    0,    0,    0,    1,    0, 6, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2,    0, 4, 0,
                                 0x92, 0x10, 0,    0,    4,    0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0, 4, 0,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0x20, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Not every file system stores these lists, and a refusal here says nothing about the save, so
    // the test is skipped instead of failed.
    if (setxattr(path.constData(), "system.posix_acl_access", acl, sizeof acl, 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no access lists";
    doc.m_data = Sheet("AB", "AB", "");
    ASSERT_TRUE(doc.OnSaveDocument(Path("liste.mrk")));
    unsigned char back[256];
    const ssize_t n = getxattr(path.constData(), "system.posix_acl_access", back, sizeof back);
    ASSERT_EQ(n, static_cast<ssize_t>(sizeof acl));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back), n),
              QByteArray(reinterpret_cast<const char*>(acl), sizeof acl));
    struct stat st {};
    ASSERT_EQ(stat(path.constData(), &st), 0);
    // With an access list present, the group digits of the mode show the mask: rw- for the user,
    // r-- for the mask and --- for others give 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A new name in the same folder has no old file to take a list from, so the one kept by the
    // previous save must not appear on it.
    ASSERT_TRUE(doc.OnSaveDocument(Path("ohne.mrk")));
    EXPECT_LT(
        getxattr(Path("ohne.mrk").toLocal8Bit().constData(), "system.posix_acl_access", back, sizeof back),
        0);
}
#endif
} // namespace
