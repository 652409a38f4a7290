#pragma once
#include "framework/Types.h"

#include <QString>
#include <QStringList>
#include <functional>

class CDC;
class QDialog;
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

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF; // unknown until set: one page is printed
    bool m_bMaxPageKnown = false;
    UINT m_nFromPage = 1;
    UINT m_nToPage = 0xFFFF;
};

// A view that prints. The drivers below call, in order: OnPreparePrinting (which calls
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

// docName names the print job (and the file when printing to a file); the document title.
// ID_FILE_PRINT: print dialog, then the pages on the chosen printer.
PrintOutcome PrintWithDialog(CPrintHost& host, QWidget* parent, const QString& docName = {});
// ID_FILE_PRINT_DIRECT and the command line: no dialog; an empty name is the default printer
// (the one chosen in the printer set-up, if any).
PrintOutcome PrintDirect(CPrintHost& host, const QString& printerName = {}, const QString& docName = {});
// ID_FILE_PRINT_PREVIEW: the preview window with the given title.
PrintOutcome PrintPreview(CPrintHost& host, QWidget* parent, const QString& title);
// ID_FILE_PRINT_SETUP: chooses the printer and paper that later runs use.
PrintOutcome PrintSetup(QWidget* parent);
// The pages as a PDF file (A4), written as COutputFile writes: a failed run leaves an old file as
// it was, a pipe or device is written into, and inputPath (the printed document's file) is never
// overwritten.
PrintOutcome PrintToPdf(CPrintHost& host, const QString& path, const QString& title = {},
                        const QString& inputPath = {});

// The printer the program's runs start from; it keeps what the set-up dialog chose.
QPrinter& AppPrinter();

// What goes to the printing system, replaceable by tests. An empty member is the real one.
struct PrintDialogRequest {
    enum Kind { Print, Setup, Preview };
    Kind kind;
    QDialog* pDialog; // the live dialog, not yet shown
    QPrinter* pPrinter;
    CPrintInfo* pInfo; // null for the set-up dialog
};
struct PrintHooks {
    std::function<QStringList()> printers;          // installed printers
    std::function<QString()> defaultPrinter;        // empty when there is none
    std::function<int(PrintDialogRequest&)> dialog; // runs the dialog, returns IDOK or IDCANCEL
    // Last look at the printer before the pages, with the name of the printer the run chose.
    std::function<void(QPrinter&, const QString& printerName)> beforeRun;
};
void SetPrintHooks(PrintHooks hooks);
