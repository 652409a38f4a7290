/*
 * Feeds a list of evaluation lines through the report functions and logs the print callbacks in
 * the order they arrive. The page count set while preparing and the pages drawn later use the same
 * lines, columns and rows, so the two agree as long as a test changes none of them in between.
 */
#include "SheetHost.h"
#include "tests/support/Win1252Bytes.h"

#include <cstdio>

BOOL CSheetHost::OnPreparePrinting(CPrintInfo* pInfo) {
    m_astrEvents.push_back("prepare");
    // The last line is the summary, not a question; an empty list gives -1, which still counts as
    // one page.
    pInfo->SetMaxPage(
        static_cast<UINT>(ReportPageCount(static_cast<int>(m_astrLines.size()) - 1, m_nColumns, m_nRows)));
    m_lastPrepare = *pInfo;
    return DoPreparePrinting(pInfo);
}

void CSheetHost::OnBeginPrinting(CDC*, CPrintInfo*) {
    m_astrEvents.push_back("begin");
}

void CSheetHost::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    m_astrEvents.push_back("print " + std::to_string(pInfo->m_nCurPage));
    ReportInput in{m_astrLines, m_strTitle, m_nColumns, m_nRows, m_bColoured};
    PrintReportPage(*pDC, in, static_cast<int>(pInfo->m_nCurPage), m_nCurrentPage);
}

void CSheetHost::OnEndPrinting(CDC*, CPrintInfo*) {
    m_astrEvents.push_back("end");
}

std::vector<CWin1252String> MakeLines(int nQuestions) {
    std::vector<CWin1252String> lines;
    char buffer[32];
    for (int q = 1; q <= nQuestions; ++q) {
        // The verdict follows from q % 3, so question 246 gets u.
        switch (q % 3) {
        case 1:
            std::snprintf(buffer, sizeof buffer, "r%3i  A", q);
            break;
        case 2:
            std::snprintf(buffer, sizeof buffer, "f%3i  B C", q);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "u%3i  D *", q);
            break;
        }
        lines.push_back(W(buffer));
    }
    lines.push_back("ERGEBNIS:  10 von  20 richtig (= 50.00%)."_w1252);
    return lines;
}
