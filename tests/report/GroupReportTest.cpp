// The group report's pages on the recording surface: which colour stands where, how long a bar is.
#include "support/DCRecording.h"

#include "report/GroupReport.h"

#include <gtest/gtest.h>
#include <map>

namespace {
// Backgrounds are compared for exact equality, so a bar drawn in even a slightly different shade
// is not counted.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Each string in files is one file's answers, matched to the key by position; an empty list gives
// statistics that know the key but hold no file.
CGroupStats StatsOf(CWin1252View key, std::initializer_list<CWin1252View> files) {
    CGroupStats stats(key);
    for (CWin1252View f : files)
        stats.Add(f);
    return stats;
}

// Characters drawn on each background, per line of text on the page.
std::map<int, std::map<COLORREF, size_t>> BarsByLine(const CRecordingDC& dc) {
    std::map<int, std::map<COLORREF, size_t>> lines;
    // White is the page itself, and text with ink is a label, so only runs of blanks on a colour
    // count as a bar. Sizes are summed because one colour may be drawn in several pieces. An empty
    // text on a colour would still add an entry of 0.
    for (const CRecordingDC::Text& t : dc.Texts())
        if (t.background != RGB(255, 255, 255) && t.text.find_first_not_of(' ') == std::string::npos)
            lines[t.y][t.background] += t.text.size();
    return lines;
}

TEST(GroupReport, QuestionBarsShowTheShareRightInTheSheetsColours) {
    // Question 1 right in 2 of 3 files, 2 in none, 3 not scored.
    const CGroupStats stats = StatsOf("AB*", {"AC", "AD", "BE"});
    CRecordingDC dc;
    PrintGroupReportPage(dc, stats, GroupReportInput{QStringLiteral("k.txt"), 2, 50}, 2);
    std::vector<std::map<COLORREF, size_t>> bars;
    // Heights in twips grow upward, so the map yields the lowest line first; inserting at the
    // front turns that round.
    for (const auto& [y, colours] : BarsByLine(dc))
        bars.insert(bars.begin(), colours); // from the top of the page down
    ASSERT_EQ(bars.size(), 3u);
    // 2880 twips in characters of 120: 24 steps.
    EXPECT_EQ(bars[0], (std::map<COLORREF, size_t>{{kGreen, 16}, {kRed, 8}}));
    // The maps must match whole, so even a green piece of no length would fail here.
    EXPECT_EQ(bars[1], (std::map<COLORREF, size_t>{{kRed, 24}}));
    EXPECT_EQ(bars[2], (std::map<COLORREF, size_t>{{kYellow, 24}}));
    std::vector<std::string> labels;
    for (const CRecordingDC::Text& t : dc.Texts())
        if (t.text.find('%') != std::string::npos && t.text.find("Anteil") == std::string::npos)
            labels.push_back(t.text);
    // The question not scored has a bar but no percentage, hence two labels for three bars.
    EXPECT_EQ(labels, (std::vector<std::string>{"66.7 %", "0.0 % <<"}));
}

TEST(GroupReport, ScoresBelowThePassLimitAreRedAndTheRestGreen) {
    // The files score 0, 1, 2, 3, 4 and 4 points; with the limit at 3 the last three pass.
    const CGroupStats stats = StatsOf("ABCD", {"", "A", "AB", "ABC", "ABCD", "ABCD"});
    CRecordingDC dc;
    PrintGroupReportPage(dc, stats, GroupReportInput{QStringLiteral("k.txt"), 3, 50}, 1);
    int nRightmostRed = -1, nLeftmostGreen = 1 << 30;
    size_t nRed = 0, nGreen = 0;
    for (const CRecordingDC::Text& t : dc.Texts()) {
        if (t.background == kRed) {
            nRightmostRed = std::max(nRightmostRed, t.x);
            ++nRed;
        } else if (t.background == kGreen) {
            nLeftmostGreen = std::min(nLeftmostGreen, t.x);
            ++nGreen;
        }
    }
    // Without these counts a missing colour would leave its start value in place and the
    // comparison of positions would hold for nothing.
    EXPECT_GT(nRed, 0u);
    EXPECT_GT(nGreen, 0u);
    EXPECT_LT(nRightmostRed, nLeftmostGreen);
    bool bLimit = false, bPassed = false;
    for (const CRecordingDC::Text& t : dc.Texts()) {
        bLimit |= t.text == "Bestehensgrenze 3";
        bPassed |= t.text == "Bestanden: 3 von 6 (Bestehensgrenze 3 Punkte)";
    }
    EXPECT_TRUE(bLimit);
    EXPECT_TRUE(bPassed);
}

TEST(GroupReport, NoFilesDrawsNoBarAndSaysSo) {
    const CGroupStats stats = StatsOf("AB", {});
    // The page count does not shrink when there are no files.
    EXPECT_EQ(GroupReportPageCount(stats), 2);
    CRecordingDC dc;
    PrintGroupReportPage(dc, stats, GroupReportInput{QStringLiteral("k.txt"), 2, 50}, 1);
    bool bSaid = false;
    for (const CRecordingDC::Text& t : dc.Texts()) {
        EXPECT_NE(t.background, kGreen);
        EXPECT_NE(t.background, kRed);
        bSaid |= t.text == "Keine Datei ausgewertet.";
    }
    EXPECT_TRUE(bSaid);
    // Page 2 is to be judged alone, without the texts recorded for page 1.
    dc.Clear();
    PrintGroupReportPage(dc, stats, GroupReportInput{QStringLiteral("k.txt"), 2, 50}, 2);
    EXPECT_EQ(BarsByLine(dc).size(), 0u); // shares of no file: no bar, "-"
}
} // namespace
