#pragma once
#include "print/Print.h"
#include "report/Report.h"

#include <QString>

class CData;
class CMarkReckonDoc;

// The evaluation sheet as a print host of its own: the pages the view prints, without a view or
// any window, for print runs from the command line.
class CSheetPrintHost : public CPrintHost {
public:
    explicit CSheetPrintHost(ReportInput in) : m_in(std::move(in)) {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    int m_nCurrentPage = 0; // the page being drawn, for the footer

private:
    ReportInput m_in;
};

// What the sheet of a document shows: its evaluation and title, in the form's layout.
ReportInput SheetInputOf(const CMarkReckonDoc& doc, int nColumns = 7, int nRows = 35, bool bColoured = true);

// The sheet as a PDF file through the PDF print host; needs QtGui only (a QGuiApplication).
// pdfTitle is the file's title, the document title as the user reads it; inputPath, the sheet's
// file, is never overwritten.
PrintOutcome PrintSheetToPdf(const ReportInput& in, const QString& pdfPath, const QString& pdfTitle,
                             const QString& inputPath = {});
// An evaluated document, in the form's default layout (7 columns, 35 rows, coloured).
PrintOutcome PrintSheetToPdf(const CMarkReckonDoc& doc, const QString& pdfPath);
// A record that is not evaluated yet: evaluates it and prints it under the given title.
PrintOutcome PrintSheetToPdf(const CData& data, const QString& strTitle, const QString& pdfPath);
