#pragma once
#include "print/Print.h"

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// Printing on a printer and on screen: the drivers with a print dialog, the preview and the
// printer set-up. docName names the print job (and the file when printing to a file).

// ID_FILE_PRINT: print dialog, then the pages on the chosen printer. inputPath, the printed sheet's
// file, is never the file a "print to file" writes.
PrintOutcome PrintWithDialog(CPrintHost& host, QWidget* parent, const QString& docName = {},
                             const QString& inputPath = {});
// ID_FILE_PRINT_DIRECT and the command line: no dialog; an empty name is the default printer
// (the one chosen in the printer set-up, if any).
PrintOutcome PrintDirect(CPrintHost& host, const QString& printerName = {}, const QString& docName = {});
// ID_FILE_PRINT_PREVIEW: the preview window with the given title. Its print button prints as
// PrintWithDialog does, as docName; inputPath is never the file it writes.
PrintOutcome PrintPreview(CPrintHost& host, QWidget* parent, const QString& title,
                          const QString& inputPath = {}, const QString& docName = {});
// ID_FILE_PRINT_SETUP: chooses the printer and paper that later runs use.
PrintOutcome PrintSetup(QWidget* parent);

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
