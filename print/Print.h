#pragma once
#include "base/Types.h"

#include <QString>
#include <functional>

class CDC;
class CPainterDC;
struct PaperLayout;
class QPrinter;
class QWidget;

// What one print run knows about itself: page range, mode, current page.
class CPrintInfo {
public:
    // Page numbers are 16-bit, as in the print dialog. A larger page count is kept as it is, and
    // DoPreparePrinting refuses that run: never a part of it printed as if it were all.
    static constexpr UINT kMaxPages = 0xFFFF;
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) {
        m_nMaxPage = nMaxPage;
        m_bMaxPageKnown = true;
    }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    bool IsMaxPageKnown() const { return m_bMaxPageKnown; }
    // The range chosen in the print dialog, else all pages.
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }
    void SetFromTo(UINT nFrom, UINT nTo) {
        m_nFromPage = nFrom;
        m_nToPage = nTo;
    }

    UINT m_nCurPage = 1;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE; // no print dialog
    BOOL m_bPdf = FALSE;    // output to a PDF file, no dialog
    BOOL m_bContinuePrinting = TRUE;
    QPrinter* m_pPrinter = nullptr; // the printer of the run; none for PDF
    QWidget* m_pParent = nullptr;   // owner of the print dialog
    QString m_strError;             // why DoPreparePrinting refused the run; empty when cancelled
    // The print dialog, set by the driver that has a screen to show it on; FALSE cancels.
    BOOL (*m_pfnPrintDialog)(CPrintInfo* pInfo) = nullptr;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF; // unknown until set: one page is printed
    bool m_bMaxPageKnown = false;
    UINT m_nFromPage = 1;
    UINT m_nToPage = 0xFFFF;
};

// A view that prints. The drivers call, in order: OnPreparePrinting (which calls
// DoPreparePrinting), OnBeginPrinting, OnPrint for each page, OnEndPrinting.
class CPrintHost {
public:
    virtual ~CPrintHost() = default;
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) = 0;
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    // Shows the print dialog unless the run is direct, a preview or PDF output. FALSE when the
    // user cancels, or with m_strError set when the run has more pages than a run can number:
    // then nothing is drawn.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
};

// How a run ended. A cancelled dialog is no failure; a failure has a German text for the caller.
struct PrintOutcome {
    bool bOk = true;
    bool bCancelled = false;
    QString strError;
};

// The pages as a PDF file (A4), written as COutputFile writes: a failed run leaves an old file as
// it was, a pipe or device is written into, and inputPath (the printed document's file) is never
// overwritten. Needs no window and no widgets.
PrintOutcome PrintToPdf(CPrintHost& host, const QString& path, const QString& title = {},
                        const QString& inputPath = {});
// The pages of a run already prepared (its range chosen) as a PDF file on the given paper, written
// the same way; a print dialog's "print to file" ends here.
PrintOutcome PrintPagesToPdf(CPrintHost& host, CPrintInfo& info, const QString& path, const QString& title,
                             const QString& inputPath, const PaperLayout& layout);
// After OnPreparePrinting said no: the user's cancel, or a run refused with its reason.
PrintOutcome NotPrepared(const CPrintInfo& info);

// Draws the chosen pages of a prepared run on a surface, the same for every device; newPage turns
// the device to the next page. False when the device refused one.
bool DrawPrintRun(CPrintHost& host, CPrintInfo& info, CPainterDC& dc, const std::function<bool()>& newPage);
