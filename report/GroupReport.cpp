/*
 * Draws a printed report on a group of answer files: a first page with score statistics and a
 * histogram, then pages with a bar per question. The print host sets the page count from the
 * statistics and later draws one page per call through PrintGroupReportPage, which sets up the
 * surface, prints header and footer and picks the kind of page. Histogram and question bars both
 * go through FillBox, which paints with the font selected at that moment, so callers select a
 * small face first and return to a text face before writing.
 */
#include "report/GroupReport.h"

#include "base/Text.h"
#include "print/DC.h"
#include "report/Report.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// The sheet's colours: right, wrong, not scored.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

constexpr int kLeft = 720;
// In MM_TWIPS y grows upward from the top of the page, so positions on the sheet are negative and
// moving down means subtracting.
constexpr int kHeaderY = -360;
constexpr int kChartLeft = 1200;
constexpr int kChartWidth = 9000;
constexpr int kChartTop = -3000;
constexpr int kChartBottom = -9400;
constexpr int kQuestionsTop = -1000;
constexpr int kQuestionColumns = 2;
// Must leave room for number, bar and label: the label starts 700 + 2880 + 120 = 3700 twips into
// the column, which leaves 1500 for it.
constexpr int kQuestionColumnPitch = 5200;
constexpr int kQuestionRowsPerColumn = 45;
constexpr int kBarOffset = 700; // from the column's left edge to the bar
constexpr int kBarWidth = 2880;

// Bars are runs of spaces on a background, the surface's one way to fill; a narrow face gives
// them a fine step.
void CreateFace(CFont& font, int nHeight, CWin1252View face) {
    // A negative height asks for the character height without internal leading; in twips -200 is a
    // 10 point face.
    font.CreateFont(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, 0, 0, 0,
                    face == CWin1252View("Arial") ? FF_SWISS : FF_MODERN, face);
}

// A filled box of about w x h twips whose top left is at (x, y), from rows of the selected face.
void FillBox(CDC& dc, int x, int y, int w, int h, COLORREF colour) {
    // The space of the selected face is the brush: its width and height set how finely the box can
    // be drawn.
    const CSize space = dc.GetTextExtent(" ");
    if (space.cx <= 0 || space.cy <= 0 || w <= 0 || h <= 0)
        return;
    // Rounds to the nearest whole number of spaces but draws at least one, so the painted width
    // can differ from w by about half a space, and by more for very narrow boxes.
    const size_t nChars = static_cast<size_t>(std::max(1, (w + space.cx / 2) / space.cx));
    const CWin1252String run(nChars, ' ');
    const COLORREF old = dc.SetBkColor(colour);
    // Rows overlap a little, so that no device rounds a hairline gap between them.
    const int step = std::max(1, space.cy - space.cy / 8);
    for (int top = y;; top -= step) {
        // The last row is pulled up to end exactly at y - h. With rows 80 high and h = 200 the
        // step is 70 and the rows start at y, y - 70 and y - 120. A box lower than one row keeps
        // its bottom edge and sticks out above y instead.
        dc.TextOut(x, std::max(top, y - h + space.cy), run);
        if (top - space.cy <= y - h)
            break;
    }
    dc.SetBkColor(old);
}

CWin1252String Fixed(double value, int nPlaces) {
    return CWin1252String(FormatFixed(value, nPlaces));
}

void Header(CDC& dc, const GroupReportInput& in, const CGroupStats& stats) {
    CFont font;
    CreateFace(font, -200, "Arial");
    CFont* pOld = dc.SelectObject(&font);
    dc.TextOut(kLeft, kHeaderY,
               Sprintf("Gruppenauswertung mit der Lösung '%s': %s Dateien, %d gewertete Fragen"_w1252,
                       {ToAnsi(in.strTitle), DecimalText(stats.Files()), stats.ScoredQuestions()}));
    if (pOld)
        dc.SelectObject(pOld);
    font.DeleteObject();
}

void ScoresPage(CDC& dc, const CGroupStats& stats, const GroupReportInput& in) {
    CFont text, small, bar, line;
    CreateFace(text, -200, "Arial");
    CreateFace(small, -160, "Arial");
    CreateFace(bar, -80, "Courier New");
    CreateFace(line, -30, "Courier New");
    CFont* pOld = dc.SelectObject(&text);
    // A statistic without a value prints as a dash.
    auto optional = [](const std::optional<double>& v, int nPlaces) {
        return v ? Fixed(*v, nPlaces) : CWin1252String(CWin1252View("-"));
    };
    dc.TextOut(
        kLeft, -900,
        Sprintf("Mittelwert %s   Standardabweichung %s   Median %s   Niedrigste %s   Höchste %s"_w1252,
                {optional(stats.Mean(), 2), optional(stats.StandardDeviation(), 2),
                 optional(stats.Median(), 1),
                 stats.Lowest() ? DecimalText(*stats.Lowest()) : CWin1252String(CWin1252View("-")),
                 stats.Highest() ? DecimalText(*stats.Highest()) : CWin1252String(CWin1252View("-"))}));
    const std::int64_t nPassed = stats.FilesReaching(in.nPassLimit);
    dc.TextOut(kLeft, -1250,
               Sprintf("Bestanden: %s von %s (Bestehensgrenze %d Punkte)"_w1252,
                       {DecimalText(nPassed), DecimalText(stats.Files()), in.nPassLimit}));
    dc.TextOut(kLeft, -1900, "Verteilung der Punkte (rot: unter der Bestehensgrenze, grün: bestanden)"_w1252);

    if (stats.Files() == 0) {
        dc.TextOut(kChartLeft, kChartTop - 400, "Keine Datei ausgewertet."_w1252);
    } else {
        // Scores in bins of k points, so that no bar is narrower than a few steps; the pass limit
        // starts a bin.
        const int nScores = stats.ScoredQuestions() + 1;
        // Rounds up, which keeps the chart to at most 61 bins. 100 scored questions give 101
        // possible scores and k = 2.
        const int k = std::max(1, (nScores + 59) / 60);
        // Moves the bin borders so that nPassLimit + shift is a multiple of k; no bin then mixes
        // passed and failed scores, and one colour per bar is enough. With k = 2 and a limit of
        // 51, shift is 1: bin 0 holds only score 0, bin 26 holds 51 and 52. The outer modulo keeps
        // shift within 0 to k - 1, for a negative limit too.
        const int shift = (k - in.nPassLimit % k) % k;
        const int nBins = (stats.ScoredQuestions() + shift) / k + 1;
        std::vector<std::int64_t> counts(static_cast<size_t>(nBins), 0);
        for (int s = 0; s < nScores; ++s)
            counts[static_cast<size_t>((s + shift) / k)] += stats.FilesWithScore(s);
        const std::int64_t nMost = *std::max_element(counts.begin(), counts.end());
        const int binWidth = kChartWidth / nBins;
        const int nHeight = kChartTop - kChartBottom;
        dc.SelectObject(&small);
        dc.TextOut(
            kLeft, -2250,
            Sprintf("Der höchste Balken steht für %s %s."_w1252,
                    {DecimalText(nMost), nMost == 1 ? CWin1252View("Datei") : CWin1252View("Dateien")}));
        // At most 15 labels along the axis: 51 bins are labelled at each fourth bin.
        const int nLabelEvery = std::max(1, (nBins + 14) / 15);
        for (int b = 0; b < nBins; ++b) {
            // The lowest score in the bin; the first bin may be cut short by the shift, so it is
            // held at 0.
            const int lo = std::max(0, b * k - shift);
            const int x = kChartLeft + b * binWidth;
            if (counts[static_cast<size_t>(b)] > 0) {
                // Scaled so that the fullest bin fills the chart height of 6400. The minimum of 60
                // keeps a rare score visible: 1 file against 200 would give only 32. The division
                // needs no zero check, as a filled bin makes nMost at least 1.
                const int h = std::max<int>(
                    60, static_cast<int>(std::llround(static_cast<double>(counts[static_cast<size_t>(b)]) /
                                                      static_cast<double>(nMost) * nHeight)));
                dc.SelectObject(&bar);
                FillBox(dc, x + binWidth / 8, kChartBottom + h, binWidth - binWidth / 4, h,
                        lo >= in.nPassLimit ? kGreen : kRed);
                // With more bins than this the columns are too narrow for a count above each bar.
                if (nBins <= 40) {
                    dc.SelectObject(&small);
                    const CWin1252String n = DecimalText(counts[static_cast<size_t>(b)]);
                    dc.TextOut(x + (binWidth - dc.GetTextExtent(n).cx) / 2, kChartBottom + h + 220, n);
                }
            }
            if (b % nLabelEvery == 0) {
                dc.SelectObject(&small);
                const CWin1252String label = DecimalText(lo);
                dc.TextOut(x + (binWidth - dc.GetTextExtent(label).cx) / 2, kChartBottom - 80, label);
            }
        }
        dc.SelectObject(&line);
        FillBox(dc, kChartLeft, kChartBottom, kChartWidth, 30, kBlack);
        // The pass limit as a line at the start of its bin.
        const int nLimitBin = std::min((std::max(in.nPassLimit, 0) + shift) / k, nBins);
        const int xLimit = kChartLeft + nLimitBin * binWidth;
        FillBox(dc, xLimit, kChartTop + 550, 30, nHeight + 550, kBlack);
        dc.SelectObject(&small);
        dc.TextOut(xLimit + 80, kChartTop + 550, Sprintf("Bestehensgrenze %d"_w1252, {in.nPassLimit}));
        dc.TextOut(kChartLeft + kChartWidth / 2 - 600, kChartBottom - 400,
                   k == 1 ? CWin1252String("Richtige"_w1252)
                          : Sprintf("Richtige (je %d Punkte zusammen)"_w1252, {k}));
    }
    if (pOld)
        dc.SelectObject(pOld);
    // The old font is selected again first, because a font must not be deleted while the surface
    // still uses it.
    for (CFont* f : {&text, &small, &bar, &line})
        f->DeleteObject();
}

void QuestionsPage(CDC& dc, const CGroupStats& stats, const GroupReportInput& in, int nPage) {
    CFont text, bar;
    CreateFace(text, -180, "Courier New");
    CreateFace(bar, -80, "Courier New");
    CFont* pOld = dc.SelectObject(&text);
    dc.TextOut(kLeft, -700,
               Sprintf("Anteil richtig je Frage (grün richtig, rot falsch oder leer, gelb nicht gewertet; "
                       "<< unter %d %%)"_w1252,
                       {in.nMarkPercent}));
    // Measured while the text face is selected; the row pitch and the bar height below depend on
    // it.
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int nPitch = static_cast<int>((tm.tmHeight + tm.tmExternalLeading) * 1.3);
    const size_t nPerPage = static_cast<size_t>(kQuestionColumns * kQuestionRowsPerColumn);
    // Questions start on page 2, so nPage must be at least 2. Page 3 begins at index 90; index 135
    // is then i = 45, the top row of the second column.
    const size_t first = static_cast<size_t>(nPage - 2) * nPerPage;
    for (size_t q = first; q < stats.Questions() && q < first + nPerPage; ++q) {
        const size_t i = q - first;
        const int x = kLeft + static_cast<int>(i / kQuestionRowsPerColumn) * kQuestionColumnPitch;
        const int y = kQuestionsTop - static_cast<int>(i % kQuestionRowsPerColumn + 1) * nPitch;
        dc.SelectObject(&text);
        dc.SetBkColor(kWhite);
        const CWin1252String key =
            q < stats.Key().size() ? stats.Key().substr(q, 1) : CWin1252String(CWin1252View("-"));
        dc.TextOut(x, y, Sprintf("%3i %s"_w1252, {static_cast<int>(q + 1), key}));
        const std::optional<double> share = stats.ShareCorrect(q);
        const int h = tm.tmHeight - tm.tmInternalLeading;
        // Leaves out the internal leading, so that the bar is level with the characters and not
        // with their whole cell.
        const int top = y - tm.tmInternalLeading;
        dc.SelectObject(&bar);
        if (!stats.IsScored(q)) {
            FillBox(dc, x + kBarOffset, top, kBarWidth, h, kYellow);
        } else if (share) { // without files there is no share to draw
            const int wRight = static_cast<int>(std::lround(*share * kBarWidth));
            const int step = dc.GetTextExtent(" ").cx;
            // FillBox paints at least one space, so a part narrower than half a space is left out.
            // With a space of 48 twips, a share of 0.005 gives 14 twips and no green.
            if (wRight >= step / 2)
                FillBox(dc, x + kBarOffset, top, wRight, h, kGreen);
            if (kBarWidth - wRight >= step / 2)
                FillBox(dc, x + kBarOffset + wRight, top, kBarWidth - wRight, h, kRed);
        }
        dc.SelectObject(&text);
        CWin1252String label =
            share ? Fixed(*share * 100.0, 1) + CWin1252String(" %"_w1252) : CWin1252String(CWin1252View("-"));
        // Compares the unrounded share, so 49.96 is marked at a limit of 50 even if the label
        // rounds it up; exactly 50 is not marked.
        if (share && *share * 100.0 < in.nMarkPercent)
            label += CWin1252String(" <<"_w1252);
        dc.TextOut(x + kBarOffset + kBarWidth + 120, y, label);
    }
    if (pOld)
        dc.SelectObject(pOld);
    text.DeleteObject();
    bar.DeleteObject();
}
} // namespace

std::int64_t GroupReportPageCount(const CGroupStats& stats) {
    const std::int64_t nPerPage = kQuestionColumns * kQuestionRowsPerColumn;
    // Rounds up after the scores page: 0 questions give 1 page, 90 give 2 and 91 give 3.
    return 1 + (static_cast<std::int64_t>(stats.Questions()) + nPerPage - 1) / nPerPage;
}

void PrintGroupReportPage(CDC& dc, const CGroupStats& stats, const GroupReportInput& in, int nPage) {
    // Comes before any drawing, since positions and font heights are all in twips. Mode and
    // background are set anew for each page, so a page does not rely on the one before.
    dc.SetMapMode(MM_TWIPS);
    dc.SetBkColor(kWhite);
    Header(dc, in, stats);
    if (nPage <= 1)
        ScoresPage(dc, stats, in);
    else
        QuestionsPage(dc, stats, in, nPage);
    dc.SetBkColor(kWhite);
    PrintPageFooter(dc, nPage);
}

BOOL CGroupReportPrintHost::OnPreparePrinting(CPrintInfo* pInfo) {
    // The page range has to be known before DoPreparePrinting runs; the count is capped so that
    // the cast to UINT cannot wrap.
    pInfo->SetMaxPage(static_cast<UINT>(std::min<std::int64_t>(GroupReportPageCount(m_stats), UINT_MAX)));
    return DoPreparePrinting(pInfo);
}

void CGroupReportPrintHost::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    PrintGroupReportPage(*pDC, m_stats, m_in, static_cast<int>(pInfo->m_nCurPage));
}

PrintOutcome PrintGroupReportToPdf(const CGroupStats& stats, const GroupReportInput& in,
                                   const QString& pdfPath) {
    // The host refers to stats without copying it, so stats must outlive the host; the input is
    // copied.
    CGroupReportPrintHost host(stats, in);
    return PrintToPdf(host, pdfPath, QStringLiteral("Gruppenauswertung"));
}
