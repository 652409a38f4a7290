#include "report/Report.h"

#include "base/Clock.h"
#include "base/Text.h"
#include "print/DC.h"

#include <QString>
#include <cstdint>
#include <cwchar>

namespace {
constexpr int kLeft = 720; // first column, summary line, header
constexpr int kColumnPitch = 1440;
constexpr int kAnswerOffset = 500; // answer segment from the cell's left edge
constexpr int kGridTop = -1000;    // y before the first row
constexpr int kSummaryDrop = 720;
constexpr int kHeaderY = -360;
constexpr int kFooterX = 280;
constexpr int kFooterY = -15300;
constexpr int kFooterWidth = 10000; // the page number ends at kFooterX + kFooterWidth

constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF VerdictColour(char cVerdict) {
    switch (cVerdict) {
    case 'r':
        return RGB(0, 255, 0);
    case 'f':
        return RGB(255, 0, 0);
    case 'u':
        return RGB(255, 255, 0);
    default:
        return kWhite;
    }
}

void CreateCellFont(CFont& font) {
    font.CreateFont(-220, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, 0, 0, 0, FF_MODERN,
                    "Courier New");
}

void CreateHeaderFont(CFont& font) {
    font.CreateFont(-200, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, 0, 0, 0, FF_MODERN, "Arial");
}

std::tm LocalTime(std::time_t time) {
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &time);
#else
    localtime_r(&time, &tm);
#endif
    return tm;
}

// The month name comes from the time locale, in that locale's own encoding, which need not be
// the encoding of the character locale (a German time locale in a "C" process); the wide form
// carries the characters themselves.
CWin1252String FormatTime(const wchar_t* format, const std::tm& tm) {
    wchar_t buffer[128];
    size_t n = std::wcsftime(buffer, sizeof buffer / sizeof buffer[0], format, &tm);
    return ToAnsi(QString::fromWCharArray(buffer, static_cast<qsizetype>(n)));
}
} // namespace

std::int64_t ReportPageCount(std::int64_t nUpperBound, int nColumns, int nRows) {
    // Counts below 1 draw no cells (a failed range check of the form can leave them); the
    // division rule would give zero or negative page counts for them.
    if (nUpperBound < 0 || nColumns < 1 || nRows < 1)
        return 1;
    const std::int64_t q = nUpperBound / nColumns;
    return q / nRows + 1;
}

void PrintReportPage(CDC& dc, const ReportInput& in, int nPage, int& nCurrentPage) {
    dc.SetMapMode(MM_TWIPS);
    nCurrentPage = nPage;
    dc.SetBkColor(kWhite);

    const std::int64_t nUpper = static_cast<std::int64_t>(in.astrEvaluation.size()) - 1;
    const std::int64_t nColumns = in.nColumns;
    const std::int64_t nPerPage = in.nColumns > 0 && in.nRows > 0 ? nColumns * in.nRows : 0;
    const std::int64_t nFirst = (static_cast<std::int64_t>(nPage) - 1) * nPerPage;
    const std::int64_t nEnd = nFirst + nPerPage;

    CFont cellFont;
    CreateCellFont(cellFont);
    CFont* pOldFont = dc.SelectObject(&cellFont);

    PrintPageHeader(dc, in.strTitle);

    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int nPitch = static_cast<int>((tm.tmHeight + tm.tmExternalLeading) * 1.5);

    int x = kLeft;
    int y = kGridTop;
    // A page past the summary line, or an empty evaluation, has no cells.
    for (std::int64_t i = std::max<std::int64_t>(nFirst, 0); i < nEnd && i <= nUpper; ++i) {
        if (i % nColumns == 0) {
            y -= nPitch;
            x = kLeft;
        } else {
            x += kColumnPitch;
        }
        const CWin1252String line = in.astrEvaluation[static_cast<size_t>(i)];
        if (i == nUpper) {
            dc.SetBkColor(kWhite);
            y -= kSummaryDrop;
            dc.TextOut(kLeft, y, line);
            break;
        }
        dc.SetBkColor(in.bColoured && !line.empty() ? VerdictColour(line[0]) : kWhite);
        dc.TextOut(x, y, line.size() > 1 ? line.substr(1, 4) : CWin1252String());
        // Drawn second, so its white background wins where the two overlap.
        dc.SetBkColor(kWhite);
        dc.TextOut(x + kAnswerOffset, y, line.size() > 5 ? line.substr(5) : CWin1252String());
    }

    PrintPageFooter(dc, nCurrentPage);

    if (pOldFont)
        dc.SelectObject(pOldFont);
    cellFont.DeleteObject();
}

void PrintPageHeader(CDC& dc, CWin1252View strTitle) {
    CFont font;
    CreateHeaderFont(font);
    CFont* pOldFont = dc.SelectObject(&font);
    dc.TextOut(
        kLeft, kHeaderY,
        Sprintf("Auswertung von '%s' (bei falscher Antwort ist die Lösung RECHTS daneben angegeben)"_w1252,
                {strTitle}));
    if (pOldFont)
        dc.SelectObject(pOldFont);
    font.DeleteObject();
}

CWin1252String FooterDateTimeText(std::time_t time) {
    const std::tm tm = LocalTime(time);
    return "Datum: " + FormatTime(L"%d. %b. %Y", tm) + "  Zeit: " + FormatTime(L"%H:%M:%S", tm);
}

void PrintPageFooter(CDC& dc, int nCurrentPage) {
    CFont font;
    CreateHeaderFont(font);
    CFont* pOldFont = dc.SelectObject(&font);
    dc.TextOut(kFooterX, kFooterY, FooterDateTimeText(CurrentTime()));
    const CWin1252String strPage = Sprintf("Seite %d", {nCurrentPage});
    const CSize size = dc.GetTextExtent(strPage);
    dc.TextOut(kFooterX + kFooterWidth - size.cx, kFooterY, strPage);
    if (pOldFont)
        dc.SelectObject(pOldFont);
    font.DeleteObject();
}
