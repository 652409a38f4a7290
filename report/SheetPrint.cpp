#include "report/SheetPrint.h"

#include "core/Evaluate.h"
#include "core/MarkReckonDoc.h"
#include "framework/Text.h"

BOOL CSheetPrintHost::OnPreparePrinting(CPrintInfo* pInfo) {
    const int nUpperBound = static_cast<int>(m_in.astrEvaluation.size()) - 1;
    pInfo->SetMaxPage(static_cast<UINT>(ReportPageCount(nUpperBound, m_in.nColumns, m_in.nRows)));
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

PrintOutcome PrintSheetToPdf(const ReportInput& in, const QString& pdfPath, const QString& pdfTitle) {
    CSheetPrintHost host(in);
    return PrintToPdf(host, pdfPath, pdfTitle);
}

PrintOutcome PrintSheetToPdf(const CMarkReckonDoc& doc, const QString& pdfPath) {
    return PrintSheetToPdf(SheetInputOf(doc), pdfPath, doc.GetTitle());
}

PrintOutcome PrintSheetToPdf(const CData& data, const QString& strTitle, const QString& pdfPath) {
    const std::vector<std::string> lines = Evaluate(data.m_strAnswers, data.m_strSolutions).astrLines;
    ReportInput in;
    in.astrEvaluation = lines;
    in.strTitle = ToAnsi(strTitle);
    return PrintSheetToPdf(in, pdfPath, strTitle);
}
