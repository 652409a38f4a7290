#pragma once
#include "print/DCPainter.h"
#include "print/PdfOutput.h"
#include "print/Print.h"

#include <QString>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

// The surface of a painter: printers and the preview's pages. Metrics and fonts are the target's
// (normally the painter's printer), from Qt's font database.
class CQtPainterDC : public CPainterDC {
public:
    CQtPainterDC(QPainter& painter, QPaintDevice& target);
    // The pieces go to output; target lends its resolution, the fonts are Qt's.
    CQtPainterDC(CPageOutput& output, QPaintDevice& target);

    // The Qt font for a CreateFont request on this device; faces that are missing fall back to
    // their metric-compatible free twins, and without those to the system's face of their kind.
    QFont MakeFont(const FontSpec& spec) const;
    static QString ResolveFace(CWin1252View faceName);
};

// Draws the chosen pages of a prepared run on an open painter, the same for every device;
// false when the device refused a new page.
bool DrawPrintPages(CPrintHost& host, CPrintInfo& info, QPainter& painter, QPagedPaintDevice& device);

// Empty when text can be drawn through Qt's font database; else why not, in German. Without any
// font (a platform without a font database, a system without fonts) every letter would be printed
// as a box.
QString NoUsableFontText();

// The sheet's paper (SheetPaper) as Qt's page layout, for printers and their dialogs.
QPageLayout SheetPageLayout();
// A page layout as the program's PDF files take it.
PaperLayout PaperOf(const QPageLayout& layout);
