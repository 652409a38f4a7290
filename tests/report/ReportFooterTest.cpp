// Header and footer texts with a fixed clock and the C library's time locale.
#include "base/Clock.h"
#include "report/Report.h"
#include "support/DCRecording.h"
#include "tests/support/GermanLocale.h"
#include "tests/support/Win1252Bytes.h"

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {
// 5 March 2026, 09:07:03 local time: one-digit day and hour, a month with an umlaut in German.
std::time_t FixedTime() {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 9;
    tm.tm_min = 7;
    tm.tm_sec = 3;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class ReportFooter : public ::testing::Test {
protected:
    void SetUp() override {
        m_strOldLocale = std::setlocale(LC_TIME, nullptr);
        SetClock([] { return FixedTime(); });
    }
    void TearDown() override {
        std::setlocale(LC_TIME, m_strOldLocale.c_str());
        SetClock({});
    }
    std::string m_strOldLocale;
};

TEST_F(ReportFooter, DateTimeAndPageNumberEndingAtTheSamePlace) {
    std::setlocale(LC_TIME, "C");
    struct Case {
        int nPage;
        std::string text;
        int x;
    };
    // 120 twips a character: "Seite 1" is 840 wide, "Seite 12" 960; both end at 10280.
    const Case cases[] = {
        {1, "Seite 1", 9440}, {9, "Seite 9", 9440}, {12, "Seite 12", 9320}, {100, "Seite 100", 9200}};
    for (const Case& c : cases) {
        CRecordingDC dc({250, 200, 0, 120});
        dc.SetMapMode(MM_TWIPS);
        PrintPageFooter(dc, c.nPage);
        auto texts = dc.Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "Datum: 05. Mar. 2026  Zeit: 09:07:03");
        EXPECT_EQ(texts[0].x, 280);
        EXPECT_EQ(texts[0].y, -15300);
        EXPECT_EQ(texts[1].text, c.text);
        EXPECT_EQ(texts[1].x, c.x);
        EXPECT_EQ(texts[1].x + static_cast<int>(c.text.size()) * 120, 10280);
        EXPECT_EQ(texts[1].y, -15300);
        EXPECT_EQ(dc.SelectedFont(), dc.DefaultFont());
    }
}

TEST_F(ReportFooter, MonthIsGermanUnderAGermanLocale) {
    if (!std::setlocale(LC_TIME, GermanLocaleName()) && !std::setlocale(LC_TIME, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    // The sheet's texts are Windows-1252: "Mär" with a single byte E4.
    EXPECT_EQ(FooterDateTimeText(FixedTime()), "Datum: 05. M\xE4r. 2026  Zeit: 09:07:03");
}

#ifndef _WIN32 // glibc's locales, built with localedef and found through LOCPATH
// A German time locale in Latin-1, built for the test; empty when localedef cannot.
QString BuildLatin1GermanLocale(const QTemporaryDir& dir) {
    QProcess p;
    p.start(QStringLiteral("localedef"),
            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
             QStringLiteral("ISO-8859-1"), dir.filePath(QStringLiteral("de_DE.ISO-8859-1"))});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return dir.path();
}

// The program sets a German time locale in whatever process locale it was started: the encoding
// of the month names is then the time locale's, not the character locale's.
TEST_F(ReportFooter, MarchReadsGermanUnderEveryCharacterLocale) {
    const std::string strOldCtype = std::setlocale(LC_CTYPE, nullptr);
    QTemporaryDir dir;
    const QString strLatin1Path = dir.isValid() ? BuildLatin1GermanLocale(dir) : QString();
    struct Case {
        const char* ctype;
        const char* time;
        bool bLatin1; // the time locale is the one built above
    };
    const Case cases[] = {
        {"C", "de_DE.UTF-8", false},
        {"POSIX", "de_DE.UTF-8", false},
        {"C.UTF-8", "de_DE.UTF-8", false},
        {"de_DE.UTF-8", "de_DE.UTF-8", false},
        {"xx_XX.UTF-8", "de_DE.UTF-8", false}, // not installed: the process stays in "C"
        {"C", "de_DE.ISO-8859-1", true},
        {"C.UTF-8", "de_DE.ISO-8859-1", true},
        {"de_DE.ISO-8859-1", "de_DE.ISO-8859-1", true},
    };
    int nRun = 0;
    for (const Case& c : cases) {
        if (c.bLatin1 && strLatin1Path.isEmpty())
            continue;
        if (c.bLatin1)
            setenv("LOCPATH", strLatin1Path.toLocal8Bit().constData(), 1);
        else
            unsetenv("LOCPATH");
        if (!std::setlocale(LC_CTYPE, c.ctype))
            std::setlocale(LC_CTYPE, "C");
        const bool bTime = std::setlocale(LC_TIME, c.time) != nullptr;
        if (bTime) {
            ++nRun;
            EXPECT_EQ(FooterDateTimeText(FixedTime()), "Datum: 05. M\xE4r. 2026  Zeit: 09:07:03")
                << c.ctype << " / " << c.time;
        }
        std::setlocale(LC_TIME, "C");
    }
    unsetenv("LOCPATH");
    std::setlocale(LC_CTYPE, strOldCtype.c_str());
    if (nRun == 0)
        GTEST_SKIP() << "no German locale installed";
}
#endif

TEST_F(ReportFooter, EachPageReadsTheClockAnew) {
    std::setlocale(LC_TIME, "C");
    std::time_t now = FixedTime();
    SetClock([&] { return now; });
    CRecordingDC dc;
    PrintPageFooter(dc, 1);
    now += 61;
    PrintPageFooter(dc, 2);
    auto texts = dc.Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "Datum: 05. Mar. 2026  Zeit: 09:07:03");
    EXPECT_EQ(texts[2].text, "Datum: 05. Mar. 2026  Zeit: 09:08:04");
}

TEST_F(ReportFooter, HeaderNamesTheDocumentOnOneLine) {
    struct Case {
        std::string title;
    };
    const Case cases[] = {
        {"Klausur.mrk"}, {"Unbenannt"}, {"100% richtig %s %d.mrk"}, {std::string(300, 'x')}};
    for (const Case& c : cases) {
        CRecordingDC dc;
        PrintPageHeader(dc, W(c.title));
        auto texts = dc.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Auswertung von '" + c.title +
                                     "' (bei falscher Antwort ist die L\xF6sung RECHTS daneben angegeben)");
        EXPECT_EQ(texts[0].x, 720);
        EXPECT_EQ(texts[0].y, -360);
        EXPECT_EQ(texts[0].background, RGB(255, 255, 255));
        EXPECT_EQ(texts[0].font.strFaceName, "Arial");
        EXPECT_EQ(texts[0].font.nHeight, -200);
    }
}
} // namespace
