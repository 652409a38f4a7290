// Page count and page drawing of the evaluation sheet on a recording surface with fixed metrics.
#include "SheetHost.h"
#include "tests/support/Win1252Bytes.h"

#include "base/Clock.h"
#include "report/Report.h"
#include "support/DCRecording.h"

#include <gtest/gtest.h>

namespace {
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// tmHeight 250 + external leading 10, times 1.5: rows 390 twips apart.
CRecordingDC::Metrics TestMetrics() {
    return {250, 200, 10, 120};
}
constexpr int kPitch = 390;

struct Page {
    std::vector<CRecordingDC::Text> texts;
    std::vector<CRecordingDC::Text> cells; // everything but header and footer
    int nCurrentPage = 0;
};

Page Draw(const std::vector<CWin1252String>& lines, int nColumns, int nRows, int nPage,
          bool bColoured = true) {
    CRecordingDC dc(TestMetrics());
    ReportInput in{lines, "Klausur.mrk"_w1252, nColumns, nRows, bColoured};
    Page page;
    PrintReportPage(dc, in, nPage, page.nCurrentPage);
    page.texts = dc.Texts();
    for (const auto& t : page.texts)
        if (t.font.strFaceName == "Courier New")
            page.cells.push_back(t);
    return page;
}

const CRecordingDC::Text* Find(const Page& page, const std::string& text) {
    for (const auto& t : page.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

TEST(ReportPageCount, FollowsColumnsRowsAndSummaryLine) {
    struct Case {
        int nUpper, nColumns, nRows, nPages;
    };
    const Case cases[] = {
        {320, 7, 35, 2}, // 245 on page 1, the rest and the summary on page 2
        {245, 7, 35, 2}, // exactly one page of questions: the summary goes alone on page 2
        {244, 7, 35, 1}, //
        {255, 7, 35, 2}, // the largest sheet
        {0, 7, 35, 1},   // summary only
        {5, 1, 1, 6},    // one question per page, summary alone on the last
        {255, 1, 40, 7}, //
        {10, 0, 35, 1},  // a failed range check of the form can leave 0
        {10, 7, 0, 1},   //
        {10, -3, 35, 1}, // or a negative count: still one page, never a negative count
        {10, 7, -1, 1},  //
        {-1, 7, 35, 1},  // no evaluation at all: header and footer only
        {-1, 1, 1, 1},   //
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportPageCount(c.nUpper, c.nColumns, c.nRows), c.nPages)
            << "U=" << c.nUpper << " C=" << c.nColumns << " R=" << c.nRows;
}

// Every cell of a page against the grid: column k at 720 + 1440k, row r at -1000 - (r+1)s, the
// number segment on its verdict's colour and the answer segment 500 twips right on white.
void ExpectGrid(const std::vector<CWin1252String>& lines, int nColumns, int nRows, int nPage,
                bool bColoured) {
    Page page = Draw(lines, nColumns, nRows, nPage, bColoured);
    const int nUpper = static_cast<int>(lines.size()) - 1;
    const int nFirst = (nPage - 1) * nColumns * nRows;
    const int nLast = std::min(nFirst + nColumns * nRows, nUpper); // excluded
    std::vector<CRecordingDC::Text> expected;
    for (int i = nFirst; i < nLast; ++i) {
        const int k = (i - nFirst) % nColumns, r = (i - nFirst) / nColumns;
        const int x = 720 + 1440 * k, y = -1000 - (r + 1) * kPitch;
        const std::string& line = lines[static_cast<size_t>(i)].Bytes();
        COLORREF colour = !bColoured ? kWhite : line[0] == 'r' ? kGreen : line[0] == 'f' ? kRed : kYellow;
        expected.push_back({x, y, line.substr(1, 4), colour, page.cells.front().font});
        expected.push_back({x + 500, y, line.substr(5), kWhite, page.cells.front().font});
    }
    if (nUpper < nFirst + nColumns * nRows) {
        // 720 below the row in which a cell of the summary's index would stand
        const int nSummaryRow = (nUpper - nFirst) / nColumns;
        expected.push_back({720, -1000 - (nSummaryRow + 1) * kPitch - 720, lines.back().Bytes(), kWhite,
                            page.cells.front().font});
    }
    ASSERT_EQ(page.cells.size(), expected.size()) << "page " << nPage;
    for (size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(page.cells[n], expected[n])
            << "page " << nPage << ", text " << n << " '" << expected[n].text << "'";
    EXPECT_EQ(page.nCurrentPage, nPage);
}

TEST(ReportPage, GridOf320QuestionsOnTwoPages) {
    const auto lines = MakeLines(320);
    ExpectGrid(lines, 7, 35, 1, true);
    ExpectGrid(lines, 7, 35, 2, true);
}

TEST(ReportPage, GridUncolouredKeepsTheLayout) {
    const auto lines = MakeLines(320);
    ExpectGrid(lines, 7, 35, 1, false);
    ExpectGrid(lines, 7, 35, 2, false);
    Page coloured = Draw(lines, 7, 35, 2, true), plain = Draw(lines, 7, 35, 2, false);
    ASSERT_EQ(coloured.texts.size(), plain.texts.size());
    for (size_t n = 0; n < plain.texts.size(); ++n) {
        EXPECT_EQ(plain.texts[n].background, kWhite);
        EXPECT_EQ(plain.texts[n].x, coloured.texts[n].x);
        EXPECT_EQ(plain.texts[n].y, coloured.texts[n].y);
        EXPECT_EQ(plain.texts[n].text, coloured.texts[n].text);
    }
}

// Positions a reader of the printed sheet would check, written out.
TEST(ReportPage, LandmarksOf320Questions) {
    const auto lines = MakeLines(320);
    struct Case {
        int nPage;
        std::string text;
        int x, y;
        COLORREF background;
    };
    const Case cases[] = {
        {1, "  1 ", 720, -1390, kGreen},   // question 1, first row, first column
        {1, " A", 1220, -1390, kWhite},    // its answer segment
        {1, "  2 ", 2160, -1390, kRed},    //
        {1, " B C", 2660, -1390, kWhite},  // wrong: the solution right of the answer
        {1, "  3 ", 3600, -1390, kYellow}, // not scored
        {1, "  8 ", 720, -1780, kRed},     // second row
        {1, "245 ", 9360, -14650, kRed},   // row 35, column 7
        {2, "246 ", 720, -1390, kYellow},  // page 2 starts with question 246
        {2, "316 ", 720, -5290, kGreen},   // row 10 (from 0): questions 316..320
        {2, "320 ", 6480, -5290, kRed},    // column 4
        {2, "ERGEBNIS:  10 von  20 richtig (= 50.00%).", 720, -6010, kWhite}, // 720 below row 10
    };
    Page pages[] = {Draw(lines, 7, 35, 1), Draw(lines, 7, 35, 2)};
    for (const Case& c : cases) {
        const CRecordingDC::Text* t = Find(pages[c.nPage - 1], c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->x, c.x) << c.text;
        EXPECT_EQ(t->y, c.y) << c.text;
        EXPECT_EQ(t->background, c.background) << c.text;
    }
    EXPECT_EQ(Find(pages[0], "246 "), nullptr);
    EXPECT_EQ(Find(pages[0], lines.back().Bytes()), nullptr);
}

TEST(ReportPage, ExactlyOnePageOfQuestionsPutsTheSummaryAloneOnPage2) {
    const auto lines = MakeLines(245);
    ExpectGrid(lines, 7, 35, 1, true);
    Page page2 = Draw(lines, 7, 35, 2);
    ASSERT_EQ(page2.cells.size(), 1u);
    EXPECT_EQ(page2.cells[0].text, lines.back());
    EXPECT_EQ(page2.cells[0].x, 720);
    EXPECT_EQ(page2.cells[0].y, -1000 - kPitch - 720);
}

TEST(ReportPage, OneQuestionPerPageWithOneColumnAndOneRow) {
    const auto lines = MakeLines(4);
    ASSERT_EQ(ReportPageCount(4, 1, 1), 5);
    for (int p = 1; p <= 4; ++p) {
        Page page = Draw(lines, 1, 1, p);
        ASSERT_EQ(page.cells.size(), 2u) << p;
        EXPECT_EQ(page.cells[0].text, lines[static_cast<size_t>(p - 1)].substr(1, 4));
        EXPECT_EQ(page.cells[0].x, 720);
        EXPECT_EQ(page.cells[0].y, -1390);
    }
    Page last = Draw(lines, 1, 1, 5);
    ASSERT_EQ(last.cells.size(), 1u);
    EXPECT_EQ(last.cells[0].text, lines.back());
    EXPECT_EQ(last.cells[0].y, -1000 - kPitch - 720);
}

TEST(ReportPage, OtherVerdictLettersAndShortLinesGetWhite) {
    const std::vector<CWin1252String> lines = {"x  1  A"_w1252, "R  2  B"_w1252, "f  3  C D"_w1252, "u"_w1252,
                                               "r  5"_w1252,    ""_w1252,        "SUMME"_w1252};
    Page page = Draw(lines, 7, 35, 1);
    struct Case {
        std::string text;
        int x;
        COLORREF background;
    };
    const Case cases[] = {
        {"  1 ", 720, kWhite},  // unknown letter
        {"  2 ", 2160, kWhite}, // upper case is not a verdict
        {"  3 ", 3600, kRed},   //
        {"  5", 6480, kGreen},  // a short line prints what it has
    };
    for (const Case& c : cases) {
        const CRecordingDC::Text* t = Find(page, c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->x, c.x) << c.text;
        EXPECT_EQ(t->background, c.background) << c.text;
    }
    // The one-letter and the empty line draw empty segments in their cells; the summary follows.
    ASSERT_EQ(page.cells.size(), 6u * 2 + 1);
    EXPECT_EQ(page.cells[6].text, "");
    EXPECT_EQ(page.cells[6].x, 5040);
    EXPECT_EQ(page.cells.back().text, "SUMME");
}

TEST(ReportPage, NoColumnsOrRowsOrNoEvaluationDrawHeaderAndFooterOnly) {
    struct Case {
        int nQuestions, nColumns, nRows;
    };
    const Case cases[] = {{20, 0, 35}, {20, 7, 0}, {20, -2, 35}, {20, 7, -5}};
    for (const Case& c : cases) {
        Page page = Draw(MakeLines(c.nQuestions), c.nColumns, c.nRows, 1);
        EXPECT_TRUE(page.cells.empty()) << c.nColumns << "x" << c.nRows;
        ASSERT_EQ(page.texts.size(), 3u);
        EXPECT_EQ(page.texts[2].text, "Seite 1");
    }
    Page empty = Draw({}, 7, 35, 1);
    EXPECT_TRUE(empty.cells.empty());
    EXPECT_EQ(empty.texts.size(), 3u);
    // A page past the last one (a stale page range) draws no cells and reads no line.
    Page beyond = Draw(MakeLines(10), 7, 35, 3);
    EXPECT_TRUE(beyond.cells.empty());
}

TEST(ReportPage, FontsAreTheSheetsAndGoAwayAfterThePage) {
    CRecordingDC dc(TestMetrics());
    const int nLiveBefore = CFont::LiveCount();
    const auto lines = MakeLines(30);
    ReportInput in{lines, "Klausur.mrk"_w1252, 7, 35, true};
    int nCurrent = 0;
    PrintReportPage(dc, in, 1, nCurrent);
    EXPECT_EQ(CFont::LiveCount(), nLiveBefore);
    EXPECT_EQ(dc.SelectedFont(), dc.DefaultFont());
    EXPECT_EQ(dc.MapMode(), MM_TWIPS);
    EXPECT_EQ(dc.BkColor(), kWhite); // each page leaves the background white

    FontSpec cell{-220, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, 48, "Courier New"_w1252};
    FontSpec header{-200, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, 48, "Arial"_w1252};
    auto texts = dc.Texts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts.front().font, header);
    EXPECT_EQ(texts[texts.size() - 1].font, header);
    EXPECT_EQ(texts[texts.size() - 2].font, header);
    for (size_t n = 1; n + 2 < texts.size(); ++n)
        EXPECT_EQ(texts[n].font, cell) << texts[n].text;
    // The row pitch comes from the cell font's metrics.
    bool bMetricsOfCellFont = false;
    for (const auto& call : dc.Calls())
        if (call.kind == CRecordingDC::Call::GetTextMetrics)
            bMetricsOfCellFont = call.font == cell;
    EXPECT_TRUE(bMetricsOfCellFont);
}

TEST(ReportPage, RowPitchTruncatesOneAndAHalfLines) {
    struct Case {
        int nHeight, nLeading, nPitch;
    };
    const Case cases[] = {{249, 0, 373}, {250, 10, 390}, {251, 0, 376}, {1, 0, 1}};
    for (const Case& c : cases) {
        CRecordingDC dc({c.nHeight, c.nHeight, c.nLeading, 100});
        const auto lines = MakeLines(8);
        ReportInput in{lines, "t"_w1252, 7, 35, true};
        int nCurrent = 0;
        PrintReportPage(dc, in, 1, nCurrent);
        auto texts = dc.Texts();
        ASSERT_GT(texts.size(), 16u);
        EXPECT_EQ(texts[1].y, -1000 - c.nPitch) << c.nHeight;
        EXPECT_EQ(texts[15].y, -1000 - 2 * c.nPitch) << c.nHeight; // question 8, second row
    }
}
} // namespace
