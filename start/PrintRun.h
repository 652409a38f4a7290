#pragma once
#include "print/Print.h"
#include "start/CommandLine.h"

#include <QString>
#include <functional>

// --pdf, /p and /pt.
bool IsPrintCommand(const CCommandLineInfo& cmdInfo);

// A print from the command line without any window: opens the sheet, evaluates it silently and
// prints it through the print host, the same sheet as from the window. --pdf needs only a
// QGuiApplication; /p and /pt print on a printer through `printOnPrinter`, which the window part
// hands in (printers need QtPrintSupport, which the process without a window does not load).
// Each failure is handed to `report` as German text; `notice` hears, and the print goes on, when
// the sheet is a file MarkReckon did not write. Returns the exit status: 0 printed, 1 not.
using PrinterRun = PrintOutcome (*)(CPrintHost& host, const QString& printerName, const QString& docName);
int RunPrintCommand(const CCommandLineInfo& cmdInfo, const std::function<void(const QString&)>& report,
                    PrinterRun printOnPrinter, const std::function<void(const QString&)>& notice);
