// Names whose bytes are no UTF-8 reach the same file: decoded and encoded back byte for byte, and
// found again from the U+FFFD form that Qt's own classes show.
#include "base/NativeName.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Touch(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
} // namespace
#endif

#ifndef _WIN32 // names are UTF-16 on Windows: no byte of a name can be missing from UTF-8
TEST(NativeName, EveryByteComesBack) {
    const struct {
        const char* name;
        QByteArray bytes;
        bool bUtf8;
    } cases[] = {
        {"ascii", "bogen.mrk", true},
        {"UTF-8 ä", "b\xC3\xA4r.mrk", true},
        {"UTF-8 outside the BMP", "\xF0\x9F\x98\x80.mrk", true},
        {"Latin-1 ä", "lat1-\xE4.mrk", false},
        {"Latin-1 at the end", "x\xFC", false},
        {"a lone continuation byte", "a\x80z", false},
        {"overlong slash", "a\xC0\xAFz", false},
        {"an encoded surrogate", "a\xED\xA0\x80z", false},
        {"cut short", "a\xE2\x82", false},
        {"beyond U+10FFFF", "a\xF5\x80\x80\x80", false},
        {"Latin-1 next to UTF-8", "\xE4\xC3\xA4\xE4", false},
    };
    for (const auto& c : cases) {
        const QString name = DecodeName(c.bytes);
        EXPECT_EQ(NativeName(name), c.bytes) << c.name;
        EXPECT_EQ(name.contains(QChar::ReplacementCharacter), false) << c.name;
        if (c.bUtf8) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes)) << c.name;
        }
    }
    // A text of the program's own keeps its spelling.
    EXPECT_EQ(NativeName(QStringLiteral("Müller – Lösungen.htm")),
              QStringLiteral("Müller – Lösungen.htm").toUtf8());
    char arg0[] = "markreckon", arg1[] = "--pdf", arg2[] = "out-\xE4.pdf";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    EXPECT_EQ(NativeName(DecodeArguments(3, argv).value(1)), QByteArray("out-\xE4.pdf"));
}
#endif

#ifndef _WIN32 // names are UTF-16 on Windows: a dialog shows them as they are
TEST(NativeName, TheNameADialogShowsLeadsToTheFile) {
    QTemporaryDir dir;
    const QByteArray folder = NativeName(dir.path()) + "/ordner-\xF6";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray file = folder + "/lat1-\xE4.mrk";
    ASSERT_TRUE(Touch(file));
    const QString shown = QString::fromUtf8(file); // as Qt's file dialog gives it
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(NativeName(FindNativeName(shown)), file);
    const CNativeFileInfo info = NativeFileInfo(FindNativeName(shown));
    EXPECT_TRUE(info.bFile);
    EXPECT_EQ(info.nSize, 0);
    EXPECT_EQ(NativeName(NativeCanonicalPath(FindNativeName(shown))),
              NativeName(NativeCanonicalPath(dir.path())) + "/ordner-\xF6/lat1-\xE4.mrk");

    // Two files that show alike: which one is meant cannot be told, so the name stays as shown.
    ASSERT_TRUE(Touch(folder + "/zwei-\xE4"));
    ASSERT_TRUE(Touch(folder + "/zwei-\xFC"));
    const QString twice = QString::fromUtf8(folder + "/zwei-\xE4");
    EXPECT_EQ(NativeName(FindNativeName(twice)), folder + "/zwei-\xEF\xBF\xBD");
    // A name without U+FFFD is taken as it is.
    EXPECT_EQ(FindNativeName(QStringLiteral("/tmp/gibt-es-nicht.mrk")),
              QStringLiteral("/tmp/gibt-es-nicht.mrk"));

    // A folder made with such a name is that folder.
    const QString made = DecodeName(folder + "/neu-\xE4/tief");
    ASSERT_TRUE(NativeMakePath(made));
    EXPECT_EQ(::access((folder + "/neu-\xE4/tief").constData(), F_OK), 0);

    // QTemporaryDir cannot remove what Qt cannot name.
    for (const char* name : {"/lat1-\xE4.mrk", "/zwei-\xE4", "/zwei-\xFC"})
        ::unlink((folder + name).constData());
    for (const char* name : {"/neu-\xE4/tief", "/neu-\xE4", ""})
        ::rmdir((folder + name).constData());
}
#endif

#ifdef _WIN32
// On Windows a name is UTF-16: every one, also one with a lone surrogate that NTFS takes, comes back
// from NativeName's bytes unchanged, and a well-formed one is plain UTF-8 there.
TEST(NativeName, EveryUtf16NameComesBack) {
    const QString a = QStringLiteral("a"), z = QStringLiteral("z");
    const struct {
        const char* name;
        QString text;
        bool bWellFormed;
    } cases[] = {
        {"ascii", QStringLiteral("bogen.mrk"), true},
        {"umlaut and CJK", QString::fromUtf8("Prüfung_日本.mrk"), true},
        {"outside the BMP", QString::fromUtf8("\xF0\x9F\x98\x80.mrk"), true},
        {"a lone high surrogate", a + QChar(0xD800) + z, false},
        {"a lone low surrogate", a + QChar(0xDC80) + z, false},
        {"low before high", a + QChar(0xDC00) + QChar(0xD800) + z, false},
        {"high at the end", a + QChar(0xDBFF), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeName(NativeName(c.text)), c.text) << c.name;
        EXPECT_EQ(FindNativeName(c.text), c.text) << c.name;
        if (c.bWellFormed)
            EXPECT_EQ(NativeName(c.text), c.text.toUtf8()) << c.name;
        else
            EXPECT_NE(NativeName(c.text), c.text.toUtf8()) << c.name << ": toUtf8 loses the surrogate";
    }
}

TEST(NativeName, AUnicodeNameReachesItsFile) {
    QTemporaryDir dir;
    const QString leaf = QString::fromUtf8("Prüfung_日本.mrk");
    const QString name = dir.filePath(leaf);
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("abc");
    }
    const CNativeFileInfo info = NativeFileInfo(name);
    EXPECT_TRUE(info.bExists);
    EXPECT_TRUE(info.bFile);
    EXPECT_FALSE(info.bDir);
    EXPECT_EQ(info.nSize, 3);
    EXPECT_TRUE(info.modified.isValid());
    QFile in;
    ASSERT_EQ(OpenNativeForReading(in, name), 0);
    EXPECT_EQ(in.readAll(), QByteArray("abc"));
    EXPECT_EQ(NativeFileInfo(in).nSize, 3);
    EXPECT_EQ(NativeFileInfo(in).modified, info.modified);
    EXPECT_TRUE(NativeCanonicalPath(name).endsWith(QLatin1Char('/') + leaf))
        << NativeCanonicalPath(name).toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{leaf});

    const QString deep = dir.filePath(QString::fromUtf8("Ordner-ä/日本/tief"));
    ASSERT_TRUE(NativeMakePath(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(NativeFileInfo(deep).bDir);

    const QString missing = dir.filePath(QStringLiteral("fehlt.mrk"));
    EXPECT_FALSE(NativeFileInfo(missing).bExists);
    QFile none;
    EXPECT_NE(OpenNativeForReading(none, missing), 0);
    // A device is there, but no file to read or to replace.
    const CNativeFileInfo nul = NativeFileInfo(QStringLiteral("NUL"));
    EXPECT_TRUE(nul.bExists);
    EXPECT_FALSE(nul.bFile);
}
#endif
