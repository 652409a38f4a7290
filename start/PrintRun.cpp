/*
 * Carries out one print command and turns its outcome into an exit status. The document is opened,
 * evaluated in place and laid out as a sheet, which goes to the PDF file or to the caller's
 * printer function. Messages leave through the two callbacks.
 */
#include "start/PrintRun.h"

#include "base/Settings.h"
#include "core/Evaluate.h"
#include "core/MarkReckonDoc.h"
#include "report/SheetPrint.h"

bool IsPrintCommand(const CCommandLineInfo& cmdInfo) {
    return cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrint ||
           cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo ||
           cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintPdf;
}

int RunPrintCommand(const CCommandLineInfo& cmdInfo, const std::function<void(const QString&)>& report,
                    PrinterRun printOnPrinter, const std::function<void(const QString&)>& notice) {
    // Tested before the file is opened, so a refused call leaves the recent files alone. A PDF run
    // may pass null.
    if (cmdInfo.m_nShellCommand != CCommandLineInfo::FilePrintPdf && !printOnPrinter) {
        // A caller's mistake, not the user's: said plainly rather than printed nowhere.
        report(QStringLiteral("Drucken auf einem Drucker ist in diesem Aufruf nicht möglich."));
        return 1;
    }
    CMarkReckonDoc doc;
    QString error;
    if (!doc.OnOpenDocument(cmdInfo.m_strFileName, &error)) {
        report(error);
        return 1;
    }
    // An empty notice is allowed; report is called without such a test and has to be set.
    if (doc.GetForeignReason() != CMarkReckonDoc::foreignNone && notice)
        notice(doc.ForeignFileText());
    AddRecentFile(doc.GetPathName()); // opened like from the window
    // Has to precede both branches, because SheetInputOf copies these lines into the sheet.
    doc.m_astrEvaluation = Evaluate(doc.m_data.m_strAnswers, doc.m_data.m_strSolutions).astrLines;
    PrintOutcome outcome;
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintPdf) {
        outcome = PrintSheetToPdf(doc, cmdInfo.m_strPdfPath);
    } else {
        CSheetPrintHost host(SheetInputOf(doc));
        outcome = printOnPrinter(host, cmdInfo.m_strPrinterName, doc.GetTitle());
    }
    if (!outcome.bOk) {
        report(outcome.strError);
        return 1;
    }
    return 0;
}
