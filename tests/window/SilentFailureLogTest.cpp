// Failures the user is never told of (desktop registration, the recent documents list, font
// fallbacks) say what failed and why in their logging category once it is turned on, and
// nothing at all otherwise.
#include "base/Win1252.h"
#include "paint/QtPainter.h"
#include "print/DCPainter.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "window/DesktopRecent.h"
#include "window/MarkReckonApp.h"
#include "window/ShellRegistration.h"
#ifdef _WIN32
#include "window/ShellRegistrationWindows.h"
#endif

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// One failure and the message it must leave. The provoking function also checks that the failure
// took place; otherwise the run with logging off would pass without anything having gone wrong.
struct LogCase {
    const char* name;
    // Provokes the failure in folder; token makes each call new (the face lookup remembers names).
    std::function<void(const QString& folder, const QString& token)> provoke;
    const char* expected; // in the log once the rule is on, with the folder for %1 and the token for %2
};

std::ostream& operator<<(std::ostream& os, const LogCase& c) {
    return os << c.name;
}

#ifndef _WIN32
const Shell::RecentApplication kApp{QStringLiteral("MarkReckon"), QStringLiteral("'markreckon %u'"),
                                    QStringLiteral("application/x-markreckon-document")};

// The caller chooses a data folder that cannot be created. The program path itself is acceptable,
// so the folder is what the registration fails on.
void RegisterUnder(const QString& dataHome) {
    EXPECT_TRUE(
        Shell::RegisterShellFileTypes(QStringLiteral("/opt/markreckon/bin/markreckon"), dataHome, false)
            .failed);
}

// The document a.mrk need not exist: these cases fail on the list's own path or content.
void AddTo(const QString& xbel, const QString& folder) {
    EXPECT_FALSE(Shell::AddToRecentDocuments(xbel, QDir(folder).filePath(QStringLiteral("a.mrk")), kApp,
                                             QDateTime::currentDateTimeUtc()));
}

#endif

// The expected texts are matched as parts of the log. The one for a list that is a folder ends
// after the colon, since the system's reason follows there and its wording may differ. Each row
// names its category, so a message that moves to another category fails too.
const LogCase kCases[] = {
#ifndef _WIN32
    {"DesktopDataFolderIsAFile",
     [](const QString& folder, const QString&) {
         // The file named plain blocks the path at its first step, yet the message names the whole
         // folder that was wanted, down to mime/packages.
         WriteAll(QDir(folder).filePath(QStringLiteral("plain")), "x");
         RegisterUnder(QDir(folder).filePath(QStringLiteral("plain/share")));
     },
     "markreckon.desktop: cannot create the folder %1/plain/share/mime/packages"},
    {"DesktopProgramPathWithAControlCharacter",
     [](const QString& folder, const QString&) {
         // The folder is writable here, so the line break in the program path is the cause; the
         // log has to spell it as U+000A because printed raw it would split the message.
         EXPECT_TRUE(
             Shell::RegisterShellFileTypes(QStringLiteral("/opt/a\nb/markreckon"), folder, false).failed);
     },
     "markreckon.desktop: not registered: the program path holds the control character U+000A"},
    {"RecentListIsNoXbel",
     [](const QString& folder, const QString&) {
         const QString xbel = QDir(folder).filePath(QStringLiteral("recently-used.xbel"));
         WriteAll(xbel, "recently used: a.txt\n");
         AddTo(xbel, folder);
     },
     "markreckon.recent: %1/recently-used.xbel is left alone: it does not read as an XBEL list"},
    {"RecentListIsAFolder",
     [](const QString& folder, const QString&) {
         const QString xbel = QDir(folder).filePath(QStringLiteral("recently-used.xbel"));
         // A folder in the list's place exists but cannot be read as a file, which tells this case
         // apart from a list that is not there yet.
         QDir().mkpath(xbel);
         AddTo(xbel, folder);
     },
     "markreckon.recent: cannot read %1/recently-used.xbel: "},
    {"RecentFolderIsAFile",
     [](const QString& folder, const QString&) {
         WriteAll(QDir(folder).filePath(QStringLiteral("plain")), "x");
         AddTo(QDir(folder).filePath(QStringLiteral("plain/recently-used.xbel")), folder);
     },
     "markreckon.recent: cannot create the folder %1/plain"},
#else
    {"RegistryProgramIsMissing",
     [](const QString& folder, const QString&) {
         // The program file is not created, so registration stops for lack of it. The key is one
         // of the test's own.
         EXPECT_TRUE(
             Shell::RegisterShellFileTypes(QDir::toNativeSeparators(folder + QStringLiteral("/fehlt.exe")),
                                           QStringLiteral("Software\\MarkReckonTest\\Log"))
                 .failed);
     },
     "markreckon.desktop: not registered: no program file"},
#endif
    {"FontFaceNotInstalled",
     [](const QString&, const QString& token) {
         // The token makes the name new in each run, "Nowhere Sans On" and then "Nowhere Sans
         // Off". With one name for both, the second run could be silent because the lookup
         // remembers it and not because logging is off. The name comes back unchanged.
         const QString face = QStringLiteral("Nowhere Sans ") + token;
         EXPECT_EQ(CQtPainterDC::ResolveFace(ToAnsi(face)), face);
     },
     "markreckon.fonts: face \"Nowhere Sans %2\" is not installed; the system picks one by the font's hints"},
};

class SilentFailureLogTest : public ::testing::TestWithParam<LogCase> {
protected:
    void SetUp() override {
        InitProgramResources();
        ASSERT_TRUE(on.isValid() && off.isValid());
    }
    // Each run gets its own folder, since the first leaves files behind that would change how the
    // second one fails.
    QTemporaryDir on, off;
};

// Provokes the same failure twice, with the categories on and then off. The first run proves that
// the message exists, which gives the silence of the second its meaning.
TEST_P(SilentFailureLogTest, SaysWhatFailedOnlyWhenTurnedOn) {
    const LogCase& c = GetParam();
    QString logged;
    {
        // The block limits the capture to this run, so the text is copied out before the block
        // ends.
        CLogCapture capture(QStringLiteral("markreckon.*=true"));
        c.provoke(on.path(), QStringLiteral("On"));
        logged = capture.Text();
    }
    // The placeholders are filled with the values that were passed to the provoking function, so
    // the message must name the folder really used. Other lines may stand in the log beside it.
    EXPECT_TRUE(logged.contains(QString::fromUtf8(c.expected).replace("%1", on.path()).replace("%2", "On")))
        << logged.toStdString();
    {
        // The braces are needed: with round brackets this line would declare a function instead of
        // creating a capture.
        CLogCapture capture{QString()};
        c.provoke(off.path(), QStringLiteral("Off"));
        logged = capture.Text();
    }
    // Stricter than the check above: a single line of any kind fails the test.
    EXPECT_EQ(logged.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentFailureLogTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LogCase>& c) {
                             return std::string(c.param.name);
                         });
} // namespace
