// The Windows halves of the window part: the document type in the user's registry, the lock
// states, printing from the shell's verbs on the Windows print system.
#ifdef _WIN32
#include "WindowsScratch.h"
#include "start/ProcessSetup.h"
#include "support/Scripted.h"
#include "widgets/PrintService.h"
#include "widgets/PrintServiceWindows.h"
#include "window/LockStates.h"
#include "window/MainFrame.h"
#include "window/MarkReckonApp.h"
#include "window/ShellRegistrationWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
using Tree = QMap<QString, QMap<QString, QString>>;

// One line a value, "key | name = text", so that a failure shows what differs.
std::string Text(const Tree& tree) {
    QString text;
    for (auto key = tree.begin(); key != tree.end(); ++key) {
        if (key->isEmpty())
            text += key.key() + QLatin1Char('\n');
        for (auto value = key->begin(); value != key->end(); ++value)
            text += key.key() + QStringLiteral(" | ") + value.key() + QStringLiteral(" = ") + *value +
                    QLatin1Char('\n');
    }
    return text.toStdString();
}

// Empty files are enough: the registration only looks whether the program is there.
QString MakeProgram(const QString& folder) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("markreckon.exe")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return QDir::toNativeSeparators(file.fileName());
}

// What the program registers for the program at exe, as the shell reads it.
Tree Registered(const QString& exe, bool perUser) {
    const QString q = QLatin1Char('"') + exe + QLatin1Char('"');
    Tree t;
    t[QStringLiteral("Classes")];
    t[QStringLiteral("Classes\\.mrk")][{}] = QStringLiteral("MarkReckon.Document");
    t[QStringLiteral("Classes\\MarkReckon.Document")][{}] = QStringLiteral("MarkReckon Document");
    if (perUser)
        t[QStringLiteral("Classes\\MarkReckon.Document")][QStringLiteral("X-MarkReckon-PerUser")] =
            QStringLiteral("true");
    t[QStringLiteral("Classes\\MarkReckon.Document\\DefaultIcon")][{}] = exe + QStringLiteral(",1");
    t[QStringLiteral("Classes\\MarkReckon.Document\\shell")];
    for (const char* verb : {"open", "print", "printto"})
        t[QStringLiteral("Classes\\MarkReckon.Document\\shell\\") + QLatin1String(verb)];
    t[QStringLiteral("Classes\\MarkReckon.Document\\shell\\open\\command")][{}] =
        q + QStringLiteral(" \"%1\"");
    t[QStringLiteral("Classes\\MarkReckon.Document\\shell\\print\\command")][{}] =
        q + QStringLiteral(" /p \"%1\"");
    t[QStringLiteral("Classes\\MarkReckon.Document\\shell\\printto\\command")][{}] =
        q + QStringLiteral(" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
    return t;
}

Tree WithMarker(Tree t, const QString& folder) {
    t[QStringLiteral("Nolvex")];
    t[QStringLiteral("Nolvex\\MarkReckon")];
    t[QStringLiteral("Nolvex\\MarkReckon\\Install")][QStringLiteral("Path")] = folder;
    return t;
}

// Scratch keys lie below one of this test program's own: test programs running at the same time keep
// theirs.
QString ScratchRoot() {
    return QStringLiteral("Software\\MarkReckonTest\\") + QString::number(QCoreApplication::applicationPid());
}

void DeleteScratchRoot() {
    WindowsScratch::DeleteTree(ScratchRoot());
    WindowsScratch::DeleteIfEmpty(QStringLiteral("Software\\MarkReckonTest"));
}

// A scratch key under HKEY_CURRENT_USER stands in for "Software": the user's own classes stay untouched.
class WindowsRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_key = ScratchRoot() + QLatin1Char('\\') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_build = MakeProgram(m_dir.filePath(QStringLiteral("build")));
        m_installedFolder = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("Programme\\MarkReckon")));
        m_installed = MakeProgram(m_installedFolder);
    }
    void TearDown() override {
        WindowsScratch::DeleteTree(m_key);
        DeleteScratchRoot();
    }
    void Mark(const QString& folder) {
        ASSERT_TRUE(WindowsScratch::WriteString(m_key + QStringLiteral("\\Nolvex\\MarkReckon\\Install"),
                                                QStringLiteral("Path"), folder));
    }
    void Put(const Tree& tree) {
        for (auto key = tree.begin(); key != tree.end(); ++key)
            for (auto value = key->begin(); value != key->end(); ++value)
                ASSERT_TRUE(
                    WindowsScratch::WriteString(m_key + QLatin1Char('\\') + key.key(), value.key(), *value));
    }
    std::string Now() const { return Text(WindowsScratch::ReadTree(m_key)); }

    QTemporaryDir m_dir;
    QString m_key, m_build, m_installedFolder, m_installed;
};

TEST_F(WindowsRegistration, AnUninstalledCopyWritesExactlyTheDocumentTypeOnce) {
    Shell::WindowsRegistration r = Shell::RegisterShellFileTypes(m_build, m_key);
    EXPECT_TRUE(r.written);
    EXPECT_FALSE(r.failed || r.installed || r.otherInstalled || r.removed);
    EXPECT_EQ(Now(), Text(Registered(m_build, true)));
    // Unchanged, nothing is written again (and the shell is not told).
    r = Shell::RegisterShellFileTypes(m_build, m_key);
    EXPECT_FALSE(r.written || r.failed);
    EXPECT_EQ(Now(), Text(Registered(m_build, true)));
}

TEST_F(WindowsRegistration, TheInstallersMarkerDecidesWhoseTypeItIs) {
    struct Case {
        const char* name;
        Tree before;        // the classes the installer or an earlier copy left
        bool markInstalled; // the installer's marker names the installed folder
        bool runInstalled;  // the installed program runs, not the build copy
        Tree after;
        bool installed, otherInstalled, removed;
    };
    const QString gone = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("alt\\markreckon.exe")));
    Tree installerForm = Registered(m_installed, false);
    Tree buildForm = Registered(m_build, true);
    Tree otherProgram = Registered(gone, false); // some other tool's, unmarked
    Tree buildWithExtra = buildForm;
    buildWithExtra[QStringLiteral("Classes\\.mrk\\OpenWithProgids")][QStringLiteral("Other.Doc")] = QString();
    Tree installerWithExtra = installerForm;
    installerWithExtra[QStringLiteral("Classes\\.mrk\\OpenWithProgids")][QStringLiteral("Other.Doc")] =
        QString();
    const Case cases[] = {
        {"InstalledAndRegisteredByTheInstaller", installerForm, true, true, installerForm, true, false,
         false},
        {"InstalledNothingRegistered", {}, true, true, {}, true, false, false},
        {"InstalledOverABuildCopysTypeTakesItBack", buildWithExtra, true, true, installerWithExtra, true,
         false, true},
        {"InstalledLeavesAnotherProgramsType", otherProgram, true, true, otherProgram, true, false, false},
        {"BuildCopyBesideAnInstalledOneLeavesItsType", installerForm, true, false, installerForm, false, true,
         false},
        {"BuildCopyGivesBackWhatItWroteItself", buildForm, true, false, installerForm, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowsScratch::DeleteTree(m_key);
        Put(c.before);
        if (c.markInstalled)
            Mark(m_installedFolder);
        const Shell::WindowsRegistration r =
            Shell::RegisterShellFileTypes(c.runInstalled ? m_installed : m_build, m_key);
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.installed, c.installed);
        EXPECT_EQ(r.otherInstalled, c.otherInstalled);
        EXPECT_EQ(r.removed, c.removed);
        Tree expected = c.markInstalled ? WithMarker(c.after, m_installedFolder) : c.after;
        if (c.after.isEmpty() && !c.before.isEmpty())
            expected.remove(QStringLiteral("Classes"));
        EXPECT_EQ(Now(), Text(expected));
    }
}

TEST_F(WindowsRegistration, AMarkerWhoseProgramIsGoneIsNoInstallation) {
    Mark(QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("deinstalliert"))));
    const Shell::WindowsRegistration r = Shell::RegisterShellFileTypes(m_build, m_key);
    EXPECT_TRUE(r.written);
    EXPECT_FALSE(r.installed || r.otherInstalled);
    const QString gone = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("deinstalliert")));
    EXPECT_EQ(Now(), Text(WithMarker(Registered(m_build, true), gone)));
}

TEST(WindowsShellProgram, TheConsoleBuildRegistersTheWindowBuildBesideIt) {
    QTemporaryDir dir;
    const QString exe = MakeProgram(dir.path());
    const QString com = QDir::toNativeSeparators(dir.filePath(QStringLiteral("markreckon.com")));
    QFile(com).open(QIODevice::WriteOnly);
    EXPECT_EQ(Shell::ShellProgram(com), exe);
    EXPECT_EQ(Shell::ShellProgram(exe), exe);
    QFile::remove(exe);
    EXPECT_EQ(Shell::ShellProgram(com), QString());
    const QString key = ScratchRoot() + QStringLiteral("\\nie");
    const Shell::WindowsRegistration r = Shell::RegisterShellFileTypes(com, key);
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(WindowsScratch::ReadTree(key).isEmpty());
    DeleteScratchRoot();
}

// Text for a file or a pipe is UTF-8, as the scoring commands write theirs; the ANSI code page would lose
// what it lacks (Ω) and the console's would write other bytes for the umlauts.
TEST(WindowsConsoleText, AFileGetsUtf8) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aus.txt"));
    FILE* file = _wfopen(path.toStdWString().c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(WriteText(file, QStringLiteral("Prüfung Ω „gut“\n")));
    std::fclose(file);
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QStringLiteral("Prüfung Ω „gut“\n").toUtf8());
}

TEST(WindowsLockStates, AreTheToggleBitsOfTheKeyboardState) {
    struct Case {
        bool caps, num, scroll;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                          Case{false, false, true}, Case{true, true, true}}) {
        ASSERT_TRUE(WindowsScratch::SetLocks(c.caps, c.num, c.scroll));
        const LockStates s = QueryLockStates();
        EXPECT_TRUE(s.known);
        EXPECT_EQ(s.caps, c.caps);
        EXPECT_EQ(s.num, c.num);
        EXPECT_EQ(s.scroll, c.scroll);
    }
    WindowsScratch::SetLocks(false, false, false);
}

// The shell's print-to verb hands printer, driver and port; a printer Windows does not know is said
// in German and ends the program with status 1, nothing printed and no window shown.
TEST(WindowsPrintTo, APrinterThatDoesNotExistIsSaidAndEndsWithStatusOne) {
    QTemporaryDir dir;
    QFile sheet(dir.filePath(QStringLiteral("Prüfung Ω.mrk")));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(QByteArray("\x02"
                           "AB"
                           "\x02"
                           "AC"
                           "\x00",
                           7));
    sheet.close();
    const CCommandLineInfo info = ParseCommandLine(
        {QStringLiteral("/pt"), QDir::toNativeSeparators(sheet.fileName()),
         QStringLiteral("Kein Drucker 4711"), QStringLiteral("winspool"), QStringLiteral("Ne00:")});
    ASSERT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(info.m_strDriverName, QStringLiteral("winspool"));
    EXPECT_EQ(info.m_strPortName, QStringLiteral("Ne00:"));
    CMarkReckonApp app;
    app.m_bRegisterShell = false;
    Scripted::ExpectBox(IDOK);
    EXPECT_FALSE(app.InitInstance(info));
    EXPECT_EQ(app.m_nExitCode, 1);
    EXPECT_FALSE(app.GetMainFrame() && app.GetMainFrame()->isVisible());
    const std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Either the printer is unknown, or there is no spooler to ask at all.
    const bool unknown =
        boxes[0].text.find("Der Drucker \xE2\x80\x9EKein Drucker 4711\xE2\x80\x9C ist nicht bekannt") !=
        std::string::npos;
    const bool noSpooler = boxes[0].text.find("Der Druckdienst ist nicht erreichbar") != std::string::npos &&
                           !PrintService::Reachable();
    EXPECT_TRUE(unknown || noSpooler) << boxes[0].text;
}

// Qt's print engine says only in a warning that StartDoc failed; the program gives the cause in German.
TEST(WindowsPrintService, ARefusedStartIsSaidWithWindowsCause) {
    PrintService::BeginJob();
    WindowsScratch::FailWithCode(WindowsScratch::AccessDenied(),
                                 "QWin32PrintEngine::begin: StartDoc failed, document \"bogen\"");
    // What follows from it (StartPage) does not replace the cause.
    WindowsScratch::FailWithCode(0, "QWin32PrintEngine::begin: StartPage failed, document \"bogen\"");
    EXPECT_EQ(PrintService::StartRefusal(),
              QStringLiteral("Zugriff verweigert: Auf diesem Drucker darf nicht gedruckt werden."));
    // A job that started has no such cause, and the listening has ended.
    PrintService::BeginJob();
    EXPECT_EQ(PrintService::StartRefusal(), QString());
    WindowsScratch::FailWithCode(WindowsScratch::AccessDenied(), "QWin32PrintEngine::begin: StartDoc failed");
    EXPECT_EQ(PrintService::StartRefusal(), QString());
}

TEST(WindowsPrintService, CausesWithoutOwnWordsNameTheCodeAndWindowsText) {
    EXPECT_TRUE(PrintService::WindowsErrorText(2).startsWith(QStringLiteral("Windows-Fehler 2")))
        << PrintService::WindowsErrorText(2).toStdString();
    EXPECT_EQ(PrintService::WindowsErrorText(WindowsScratch::AccessDenied()),
              QStringLiteral("Zugriff verweigert: Auf diesem Drucker darf nicht gedruckt werden."));
}
} // namespace
#endif
