/*
 * Feeds an evaluation to the page drawing code as a print run. A document or a record that is not
 * evaluated yet is first turned into a ReportInput, and the overloads meet in the one that builds
 * a CSheetPrintHost, which owns that input for the run. The host sets the page count in
 * OnPreparePrinting and draws one page for each OnPrint.
 */
#include "report/SheetPrint.h"

#include "base/Text.h"
#include "core/Evaluate.h"
#include "core/MarkReckonDoc.h"

#include <algorithm>
#include <climits>
#include <cstdint>

BOOL CSheetPrintHost::OnPreparePrinting(CPrintInfo* pInfo) {
    // The summary line's index equals the number of questions: 71 lines give 70. The cast comes
    // before the subtraction, so an empty evaluation gives -1 and not a huge unsigned number.
    const std::int64_t nUpperBound = static_cast<std::int64_t>(m_in.astrEvaluation.size()) - 1;
    // A count past what a run can number is handed on whole, so the run is refused, not cut short.
    pInfo->SetMaxPage(static_cast<UINT>(
        std::min<std::int64_t>(ReportPageCount(nUpperBound, m_in.nColumns, m_in.nRows), UINT_MAX)));
    return DoPreparePrinting(pInfo);
}

void CSheetPrintHost::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    PrintReportPage(*pDC, m_in, static_cast<int>(pInfo->m_nCurPage), m_nCurrentPage);
}

ReportInput SheetInputOf(const CMarkReckonDoc& doc, int nColumns, int nRows, bool bColoured) {
    ReportInput in;
    in.astrEvaluation = doc.m_astrEvaluation;
    in.strTitle = ToAnsi(doc.GetTitle());
    in.nColumns = nColumns;
    in.nRows = nRows;
    in.bColoured = bColoured;
    return in;
}

PrintOutcome PrintSheetToPdf(const ReportInput& in, const QString& pdfPath, const QString& pdfTitle,
                             const QString& inputPath) {
    CSheetPrintHost host(in);
    return PrintToPdf(host, pdfPath, pdfTitle, inputPath);
}

PrintOutcome PrintSheetToPdf(const CMarkReckonDoc& doc, const QString& pdfPath) {
    return PrintSheetToPdf(SheetInputOf(doc), pdfPath, doc.GetTitle(), doc.GetPathName());
}

PrintOutcome PrintSheetToPdf(const CData& data, const QString& strTitle, const QString& pdfPath) {
    ReportInput in;
    // No input path is passed on below, since a record comes without one.
    in.astrEvaluation = Evaluate(data.m_strAnswers, data.m_strSolutions).astrLines;
    in.strTitle = ToAnsi(strTitle);
    return PrintSheetToPdf(in, pdfPath, strTitle);
}
