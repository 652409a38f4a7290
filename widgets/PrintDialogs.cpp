#include "widgets/PrintDialogs.h"

#include "base/Text.h"
#include "paint/QtPainter.h"
#include "widgets/PrintService.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace {
PrintHooks& Hooks() {
    static PrintHooks hooks;
    return hooks;
}

QPrinter*& AppPrinterSlot() {
    static QPrinter* printer = nullptr;
    return printer;
}
bool g_bPrinterChosen = false; // the set-up or print dialog picked a printer in this session

QStringList InstalledPrinters() {
    return Hooks().printers ? Hooks().printers() : QPrinterInfo::availablePrinterNames();
}
QString DefaultPrinterName() {
    return Hooks().defaultPrinter ? Hooks().defaultPrinter() : QPrinterInfo::defaultPrinterName();
}

// Asked only of the real printing system, never where a test lists the printers.
bool ServiceReachable() {
    return Hooks().printers || PrintService::Reachable();
}
QString ServiceUnreachableText() {
    return QStringLiteral("Der Druckdienst ist nicht erreichbar; es kann nicht gedruckt werden.\n") +
           PrintService::UnreachableHint();
}

int RunDialog(PrintDialogRequest& request) {
    if (Hooks().dialog)
        return Hooks().dialog(request);
    return request.pDialog->exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

PrintOutcome Failed(const QString& text) {
    return PrintOutcome{false, false, text};
}
PrintOutcome Cancelled() {
    return PrintOutcome{true, true, {}};
}

QString PrinterLabel(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return ShownPath(printer.outputFileName());
    return printer.printerName();
}

// Runs the pages on a printer that the caller set up. Printing to a file is the program's own PDF
// output, so the file is saved as every PDF is (never over the sheet being printed, atomically,
// into a pipe as it is), on the paper the dialog chose.
PrintOutcome RunOnPrinter(CPrintHost& host, CPrintInfo& info, QPrinter& printer, const QString& printerName,
                          const QString& inputPath = {}) {
    // Qt hands the job to the print service and drops its answer: the queue is asked before, and the
    // answer to the job is read after, so a refused job is never reported as printed.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        if (QString why = PrintService::Refusal(printerName); !why.isEmpty())
            return Failed(QStringLiteral("Der Drucker „%1“ nimmt zurzeit keine Druckaufträge an; es wurde "
                                         "nichts gedruckt.\n%2")
                              .arg(PrinterLabel(printer), why));
    if (Hooks().beforeRun)
        Hooks().beforeRun(printer, printerName);
    if (QString why = NoUsableFontText(); !why.isEmpty())
        return Failed(why);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return PrintPagesToPdf(host, info, printer.outputFileName(), printer.docName(), inputPath,
                               PaperOf(printer.pageLayout()));
    const bool bService = printer.outputFormat() == QPrinter::NativeFormat;
    if (bService)
        PrintService::BeginJob();
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (QString why = bService ? PrintService::StartRefusal() : QString(); !why.isEmpty())
            return Failed(QStringLiteral("Der Drucker „%1“ hat den Druckauftrag abgelehnt; es wurde nichts "
                                         "gedruckt.\n%2")
                              .arg(PrinterLabel(printer), why));
        return Failed(
            QStringLiteral("Der Druck auf „%1“ konnte nicht gestartet werden.").arg(PrinterLabel(printer)));
    }
    bool bOk = DrawPrintPages(host, info, painter, printer);
    bOk = painter.end() && bOk;
    if (bService)
        if (QString why = PrintService::JobRefusal(); !why.isEmpty())
            return Failed(QStringLiteral("Der Drucker „%1“ hat den Druckauftrag abgelehnt; es wurde nichts "
                                         "gedruckt.\n%2")
                              .arg(PrinterLabel(printer), why));
    if (!bOk || printer.printerState() == QPrinter::Error)
        return Failed(QStringLiteral("Beim Drucken auf „%1“ ist ein Fehler aufgetreten; der Ausdruck ist "
                                     "möglicherweise unvollständig.")
                          .arg(PrinterLabel(printer)));
    return {};
}

// The pages a print dialog chose, when it chose some.
void TakePageRange(const QPrinter& printer, CPrintInfo& info) {
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        UINT nTo = printer.toPage() > 0 ? static_cast<UINT>(printer.toPage()) : info.GetMaxPage();
        info.SetFromTo(static_cast<UINT>(printer.fromPage()), nTo);
    }
}

BOOL ShowPrintDialog(CPrintInfo* pInfo) {
    QPrinter& printer = pInfo->m_pPrinter ? *pInfo->m_pPrinter : AppPrinter();
    QPrintDialog dialog(&printer, pInfo->m_pParent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (pInfo->IsMaxPageKnown()) {
        dialog.setMinMax(static_cast<int>(pInfo->GetMinPage()), static_cast<int>(pInfo->GetMaxPage()));
        printer.setFromTo(0, 0);
    }
    PrintDialogRequest request{PrintDialogRequest::Print, &dialog, &printer, pInfo};
    if (RunDialog(request) != IDOK)
        return FALSE;
    g_bPrinterChosen = true;
    TakePageRange(printer, *pInfo);
    return TRUE;
}
} // namespace

QPrinter& AppPrinter() {
    QPrinter*& printer = AppPrinterSlot();
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        if (printer->outputFormat() == QPrinter::PdfFormat) // no printing system: a PDF stand-in
            printer->setPageLayout(SheetPageLayout());
        // Destroyed with the application, before Qt's print support goes away.
        qAddPostRoutine([] {
            delete AppPrinterSlot();
            AppPrinterSlot() = nullptr;
            g_bPrinterChosen = false;
        });
    }
    return *printer;
}

PrintOutcome PrintWithDialog(CPrintHost& host, QWidget* parent, const QString& docName,
                             const QString& inputPath) {
    AppPrinter().setDocName(docName);
    CPrintInfo info;
    info.m_pPrinter = &AppPrinter();
    info.m_pParent = parent;
    info.m_pfnPrintDialog = &ShowPrintDialog;
    if (!host.OnPreparePrinting(&info))
        return NotPrepared(info);
    return RunOnPrinter(host, info, AppPrinter(), AppPrinter().printerName(), inputPath);
}

PrintOutcome PrintDirect(CPrintHost& host, const QString& printerName, const QString& docName) {
    QString name = printerName;
    if (name.isEmpty()) {
        if (g_bPrinterChosen && AppPrinter().outputFormat() == QPrinter::NativeFormat)
            name = AppPrinter().printerName();
        if (name.isEmpty())
            name = DefaultPrinterName();
        if (name.isEmpty() && !ServiceReachable())
            return Failed(ServiceUnreachableText());
        if (name.isEmpty())
            return Failed(
                QStringLiteral("Es ist kein Standarddrucker eingerichtet.\nRichte einen Drucker ein "
                               "oder gib den Drucker an, auf dem gedruckt werden soll."));
    }
    if (!InstalledPrinters().contains(name) && !ServiceReachable())
        return Failed(ServiceUnreachableText());
    if (!InstalledPrinters().contains(name))
        return Failed(QStringLiteral("Der Drucker „%1“ ist nicht bekannt.\nBekannte Drucker: %2")
                          .arg(name, InstalledPrinters().isEmpty()
                                         ? QStringLiteral("keine")
                                         : InstalledPrinters().join(QStringLiteral(", "))));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(docName);
    CPrintInfo info;
    info.m_bDirect = TRUE;
    info.m_pPrinter = &printer;
    if (!host.OnPreparePrinting(&info))
        return NotPrepared(info);
    return RunOnPrinter(host, info, printer, name);
}

PrintOutcome PrintPreview(CPrintHost& host, QWidget* parent, const QString& title, const QString& inputPath,
                          const QString& docName) {
    // The print button prints on this printer: its job and PDF title are this sheet's, not the last one's.
    AppPrinter().setDocName(docName);
    CPrintInfo info;
    info.m_bPreview = TRUE;
    info.m_pPrinter = &AppPrinter();
    info.m_pParent = parent;
    if (!host.OnPreparePrinting(&info))
        return NotPrepared(info);
    QPrintPreviewDialog dialog(&AppPrinter(), parent);
    dialog.setWindowTitle(title);
    bool bOk = true;
    PrintOutcome printed;
    // The preview asks again whenever the page set-up changes, and its print button prints
    // through the same request; every request is a whole run.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* printer) {
        CPrintInfo run = info;
        run.m_pPrinter = printer;
        // The pages on screen are drawn into Qt's picture engine. Any other engine is the print
        // button's run: it goes where a print from the dialog goes, a file through the program's
        // own PDF output, with the pages that the button's print dialog chose.
        if (printer->paintEngine() && printer->paintEngine()->type() != QPaintEngine::Picture) {
            run.m_bPreview = FALSE;
            TakePageRange(*printer, run);
            printed = RunOnPrinter(host, run, *printer, printer->printerName(), inputPath);
            return;
        }
        QPainter painter;
        if (!painter.begin(printer)) {
            bOk = false;
            return;
        }
        bOk = DrawPrintPages(host, run, painter, *printer) && bOk;
        painter.end();
    });
    PrintDialogRequest request{PrintDialogRequest::Preview, &dialog, &AppPrinter(), &info};
    RunDialog(request);
    if (!printed.bOk)
        return printed;
    if (!bOk)
        return Failed(QStringLiteral("Die Seitenansicht konnte nicht vollständig erstellt werden."));
    return {};
}

PrintOutcome PrintSetup(QWidget* parent) {
    QPrinter& printer = AppPrinter();
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
    // This dialog only chooses; it prints nothing.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    PrintDialogRequest request{PrintDialogRequest::Setup, &dialog, &printer, nullptr};
    if (RunDialog(request) != IDOK)
        return Cancelled();
    g_bPrinterChosen = true;
    return {};
}

void SetPrintHooks(PrintHooks hooks) {
    Hooks() = std::move(hooks);
}
