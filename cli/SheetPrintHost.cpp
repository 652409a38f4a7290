/*
 * Prints finished evaluation lines: the page count is set before printing starts, then each page
 * is drawn from a freshly filled report input.
 */
#include "cli/SheetPrintHost.h"

#include "report/Report.h"

// Only a reference to the lines is kept, so the caller's vector must outlive this object.
CSheetPrintHost::CSheetPrintHost(const std::vector<std::string>& astrEvaluation, std::string strTitle)
    : m_astrEvaluation(astrEvaluation), m_strTitle(std::move(strTitle)) {}

BOOL CSheetPrintHost::OnPreparePrinting(CPrintInfo* pInfo) {
    const int upper = static_cast<int>(m_astrEvaluation.size()) - 1;
    pInfo->SetMaxPage(static_cast<UINT>(ReportPageCount(upper, m_nColumns, m_nRows)));
    return DoPreparePrinting(pInfo);
}

void CSheetPrintHost::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    ReportInput in;
    in.astrEvaluation = m_astrEvaluation;
    in.strTitle = m_strTitle;
    in.nColumns = m_nColumns;
    in.nRows = m_nRows;
    in.bColoured = m_bColoured;
    PrintReportPage(*pDC, in, static_cast<int>(pInfo->m_nCurPage), m_nCurrentPage);
}
