// The Windows halves of base/ against the system itself: a file another program holds, attributes
// that a save keeps, names beyond Windows-1252, the lock between writers and the registry store.
#include "base/NativeName.h"
#include "base/OutputFile.h"
#include "base/ProgramInfo.h"
#include "base/SaveLock.h"
#include "base/Settings.h"
#include "core/MarkReckonDoc.h"
#include "tests/support/Win1252Bytes.h"

#include "SystemWindows.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList Entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The cause whose sentence a failed save gave.
FileCause CauseOf(const QString& text) {
    for (int c = 0; c <= static_cast<int>(FileCause::Other); ++c)
        if (FileCauseText(static_cast<FileCause>(c)) == text)
            return static_cast<FileCause>(c);
    return FileCause::Other;
}

// A save of `bytes` to `path` through COutputFile; None when it went through.
FileCause Save(const QString& path, const QByteArray& bytes) {
    COutputFile out(path);
    if (!out.Open())
        return CauseOf(out.ErrorText());
    out.Device()->write(bytes);
    return out.Commit() ? FileCause::None : CauseOf(out.ErrorText());
}
} // namespace

// Another program that opened the file without letting it be deleted (as spreadsheet programs
// open a CSV) keeps it from being replaced: the save says so, the old file stays, no temporary file
// is left. One that shares deleting does not stand in the way.
TEST(WindowsSave, AFileAnotherProgramHoldsStaysAndTheCauseIsNamed) {
    const struct {
        const char* name;
        winsys::Share share;
        FileCause cause;
    } cases[] = {
        {"held without delete sharing", winsys::Share::ReadWrite, FileCause::InUse},
        {"held with delete sharing", winsys::Share::ReadWriteDelete, FileCause::None},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tabelle.csv"));
        Put(path, "alt");
        void* other = winsys::HoldOpen(path, c.share);
        ASSERT_NE(other, nullptr) << c.name;
        EXPECT_EQ(Save(path, "neu"), c.cause) << c.name;
        winsys::Let(other);
        EXPECT_EQ(Read(path), c.cause == FileCause::None ? QByteArray("neu") : QByteArray("alt")) << c.name;
        EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("tabelle.csv")})
            << c.name << ": no temporary file left";
    }
    EXPECT_TRUE(
        FileCauseText(FileCause::InUse).contains(QStringLiteral("in einem anderen Programm geöffnet")));
}

// The whole message of a sheet's save names the cause and that the old file stays.
TEST(WindowsSave, ASheetHeldOpenElsewhereIsNotReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bogen.mrk"));
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const QByteArray before = Read(path);
    void* other = winsys::HoldOpen(path, winsys::Share::ReadWrite);
    ASSERT_NE(other, nullptr);
    doc.m_data.m_strAnswers = W("ABC");
    doc.SetModifiedFlag();
    QString error;
    EXPECT_FALSE(doc.OnSaveDocument(path, &error));
    winsys::Let(other);
    EXPECT_TRUE(error.contains(QStringLiteral("kann nicht gespeichert werden"))) << error.toStdString();
    EXPECT_TRUE(error.contains(FileCauseText(FileCause::InUse))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Die bisherige Datei bleibt unverändert.")))
        << error.toStdString();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Read(path), before);
    ASSERT_TRUE(doc.OnSaveDocument(path, &error)) << error.toStdString();
    EXPECT_NE(Read(path), before);
}

// A save keeps what Explorer shows of the old file (hidden, archive); a write-protected file is
// named so and stays as it was.
TEST(WindowsSave, TheOldFilesAttributesStayAndAWriteProtectedFileIsNamedSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("versteckt.mrk"));
    Put(path, "alt");
    ASSERT_TRUE(winsys::SetAttributes(path, winsys::Hidden));
    EXPECT_EQ(Save(path, "neu"), FileCause::None);
    EXPECT_EQ(Read(path), QByteArray("neu"));
    EXPECT_EQ(winsys::Attributes(path), unsigned{winsys::Hidden}) << "still hidden";

    const QString protectedPath = dir.filePath(QStringLiteral("geschuetzt.mrk"));
    Put(protectedPath, "alt");
    ASSERT_TRUE(winsys::SetAttributes(protectedPath, winsys::ReadOnly));
    EXPECT_EQ(Save(protectedPath, "neu"), FileCause::ReadOnlyFile);
    EXPECT_EQ(Read(protectedPath), QByteArray("alt"));
    EXPECT_EQ(winsys::Attributes(protectedPath), unsigned{winsys::ReadOnly});
    winsys::SetAttributes(protectedPath, 0);
}

// What the system says about a path it does not take becomes the same German as on Linux, or a
// sentence of its own where Windows has its own reason; a device is written into.
TEST(WindowsSave, ThePathsCauseIsNamed) {
    QTemporaryDir dir;
    const struct {
        QString path;
        FileCause cause;
    } cases[] = {
        {dir.filePath(QStringLiteral("fehlt/tabelle.csv")), FileCause::MissingFolder},
        {dir.filePath(QStringLiteral("a<b.csv")), FileCause::InvalidName},
        {dir.path(), FileCause::IsFolder},
        {QStringLiteral("NUL"), FileCause::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Save(c.path, "x"), c.cause) << c.path.toStdString();
    EXPECT_TRUE(Entries(dir).isEmpty()) << Entries(dir).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(MakeFolders(dir.filePath(QStringLiteral("neu/tiefer"))), FileCause::None);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("neu/tiefer"))).isDir());
}

// A name beyond Windows-1252 reaches its file through save and load, as the file system spells it,
// and its lock file is made beside it and removed.
TEST(WindowsSave, AUnicodeNameRoundTrips) {
    QTemporaryDir dir;
    const QString leaf = QString::fromUtf8("Prüfung_日本.mrk");
    const QString path = dir.filePath(leaf);
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    doc.m_data.m_strAnswers = W("ABCDE");
    CSaveLock lock(path);
    ASSERT_TRUE(lock.Acquire());
    EXPECT_EQ(DecodeName(lock.LockPath()).section(QLatin1Char('/'), -1),
              QLatin1Char('.') + leaf + QStringLiteral(".lock"));
    QString error;
    ASSERT_TRUE(doc.OnSaveDocument(path, &error)) << error.toStdString();
    EXPECT_EQ(winsys::ListedName(path), leaf);
    lock.Release();
    EXPECT_EQ(Entries(dir), QStringList{leaf}) << "the lock file is gone";

    CMarkReckonDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path, &error)) << error.toStdString();
    EXPECT_EQ(again.m_data.m_strAnswers, W("ABCDE"));
    EXPECT_EQ(again.GetTitle(), leaf);
    EXPECT_FALSE(again.IsFileChangedOnDisk());
}

// The causes of a failed load in the words of the POSIX half, and Windows' own where it has one.
TEST(WindowsLoad, AFailedOpenNamesTheCause) {
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("gesperrt.mrk"));
    Put(held, QByteArray("\x00\x00\x00", 3));
    void* exclusive = winsys::HoldOpen(held, winsys::Share::Nothing);
    ASSERT_NE(exclusive, nullptr);
    const struct {
        QString path;
        const char* cause;
    } cases[] = {
        {dir.filePath(QStringLiteral("fehlt/s.mrk")), "Der Ordner, in dem sie liegen soll, existiert nicht."},
        {dir.filePath(QStringLiteral("fehlt.mrk")), "Die Datei existiert nicht."},
        {dir.path(), "Das ist ein Ordner, keine Datei."},
        {QStringLiteral("NUL"), "Das ist keine gewöhnliche Datei."},
        {dir.filePath(QStringLiteral("a|b.mrk")), "Zeichen, das das System in Dateinamen nicht erlaubt"},
        {held, "in einem anderen Programm geöffnet"},
    };
    for (const auto& c : cases) {
        CMarkReckonDoc doc;
        QString error;
        EXPECT_FALSE(doc.OnOpenDocument(c.path, &error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.cause))) << error.toStdString();
    }
    winsys::Let(exclusive);
}

// A second writer waits, then gives up and names the holder; once the holder is done, the lock
// file is gone and the next writer takes the lock.
TEST(WindowsLock, ASecondWriterWaitsThenNamesTheHolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bogen.mrk"));
    CSaveLock first(path), second(path);
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(first.IsHeld());
    const QString lockFile = DecodeName(first.LockPath());
    EXPECT_EQ(winsys::Attributes(lockFile), unsigned{winsys::Hidden});
    QString why;
    EXPECT_FALSE(second.Acquire(&why, 300));
    EXPECT_TRUE(why.contains(QStringLiteral("wird gerade von einem anderen Programm gespeichert")))
        << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("Prozess %1").arg(winsys::ProcessId()))) << why.toStdString();
    first.Release();
    EXPECT_FALSE(winsys::Exists(lockFile)) << "removed by its holder";
    EXPECT_TRUE(second.Acquire(&why, 300)) << why.toStdString();
    second.Release();
    EXPECT_TRUE(Entries(dir).isEmpty());
}

// The settings live in HKEY_CURRENT_USER\Software\COMPANY\APPLICATION. A value the store holds
// already is not written again: a text that Qt reads the same but that was stored as
// REG_EXPAND_SZ keeps that type, while a changed value is written as REG_SZ.
TEST(WindowsSettings, TheStoreIsTheRegistryKeyAndAnUnchangedValueIsNotWritten) {
    static QTemporaryDir home; // where the other tests' store is put back to
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const CProgramInfo saved = GetProgramInfo();
    CProgramInfo info = saved;
    info.strCompany = QStringLiteral("Nolvex");
    info.strAppName = QStringLiteral("MarkReckon-Test-%1").arg(winsys::ProcessId());
    SetProgramInfo(info);
    SetSettingsFileForTests(QString());
    const QString key = QStringLiteral("Software\\Nolvex\\") + info.strAppName;
    const QString section = key + QStringLiteral("\\Suchschema");
    const QString value = QStringLiteral("GruppeA");
    using winsys::ValueType;

    WriteProfileString("Suchschema", "GruppeA", "abc");
    EXPECT_EQ(winsys::ReadValue(section, value).type, ValueType::Text);
    EXPECT_EQ(winsys::ReadValue(section, value).text, QStringLiteral("abc"));

    ASSERT_TRUE(winsys::WriteExpandText(section, value, QStringLiteral("abc")));
    EXPECT_EQ(GetProfileString("Suchschema", "GruppeA", "STANDARD").Bytes(), "abc");
    WriteProfileString("Suchschema", "GruppeA", "abc");
    EXPECT_EQ(winsys::ReadValue(section, value).type, ValueType::ExpandText) << "written again";
    WriteProfileString("Suchschema", "GruppeA", "xyz");
    EXPECT_EQ(winsys::ReadValue(section, value).type, ValueType::Text);
    EXPECT_EQ(winsys::ReadValue(section, value).text, QStringLiteral("xyz"));

    const QString sheet = QString::fromUtf8("C:/Bögen/eins.mrk");
    AddRecentFile(sheet);
    const winsys::Value recent =
        winsys::ReadValue(key + QStringLiteral("\\Recent File List"), QStringLiteral("Files"));
    EXPECT_EQ(recent.type, ValueType::TextList);
    EXPECT_EQ(recent.text, sheet);
    EXPECT_EQ(GetRecentFiles(), QStringList{sheet});

    EXPECT_TRUE(winsys::DeleteKeyTree(key));
    winsys::DeleteKeyIfEmpty(QStringLiteral("Software\\Nolvex"));
    SetProgramInfo(saved);
    SetSettingsFileForTests(home.filePath(QStringLiteral("settings.ini")));
}

// NTFS takes a name that is no valid UTF-16 (a lone surrogate); such a name goes through
// NativeName's bytes and reaches the same file for reading and saving.
TEST(WindowsSave, ANameWithALoneSurrogateReachesItsFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b.mrk"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "this file system takes no lone surrogate in a name";
        file.write(QByteArray("\x01"
                              "A\x00\x00",
                              4));
    }
    const QString again = DecodeName(NativeName(path));
    ASSERT_EQ(again, path);
    EXPECT_TRUE(NativeFileInfo(again).bFile);
    CMarkReckonDoc doc;
    QString error;
    ASSERT_TRUE(doc.OnOpenDocument(again, &error)) << error.toStdString();
    EXPECT_EQ(doc.m_data.m_strAnswers, W("A"));
    doc.m_data.m_strAnswers = W("AB");
    ASSERT_TRUE(doc.OnSaveDocument(again, &error)) << error.toStdString();
    EXPECT_EQ(Read(path), QByteArray("\x02"
                                     "AB\x00\x00",
                                     5));
    EXPECT_EQ(Entries(dir).size(), 1);
}

// A path beyond the old limit of 260 characters is made, saved, found and read like any other (Windows
// takes it only in the "\\?\" form; Wine takes it either way).
TEST(WindowsSave, APathLongerThanTheOldLimitIsSavedAndRead) {
    QTemporaryDir dir;
    QString folder = dir.path();
    while (folder.size() < 300)
        folder += QStringLiteral("/ordner-mit-einem-recht-langen-namen");
    ASSERT_EQ(MakeFolders(folder), FileCause::None);
    const QString path = folder + QStringLiteral("/bogen.mrk");
    ASSERT_GT(path.size(), 300);
    EXPECT_EQ(Save(path, "neu"), FileCause::None);
    EXPECT_EQ(Save(path, "neuer"), FileCause::None); // over the old file
    const CNativeFileInfo info = NativeFileInfo(path);
    EXPECT_TRUE(info.bFile);
    EXPECT_EQ(info.nSize, 5);
    QFile in;
    ASSERT_EQ(OpenNativeForReading(in, path), 0);
    EXPECT_EQ(in.readAll(), QByteArray("neuer"));
    EXPECT_TRUE(NativeCanonicalPath(path).endsWith(QStringLiteral("/bogen.mrk")));
    CSaveLock lock(path);
    EXPECT_TRUE(lock.Acquire());
    EXPECT_TRUE(lock.IsHeld());
}
