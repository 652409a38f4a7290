#pragma once
#include "print/DC.h"
#include "print/PieceOrder.h"
#include "print/SheetFont.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

// Where a surface's held pieces go when they leave it: a painter, or the program's own PDF
// pages. Device pixels, y downward, origin at the top left of the printable area.
class CPageOutput {
public:
    virtual ~CPageOutput() = default;
    virtual void BeginFills() = 0;
    // The backgrounds that follow until the next call have this colour.
    virtual void FillColour(COLORREF color) = 0;
    virtual void Fill(const QRectF& rect) = 0;
    virtual void BeginTexts() = 0;
    // Black glyphs of one font, each at its origin on the baseline, all on one line.
    virtual void Glyphs(const SheetFontPtr& font, const quint32* glyphs, const QPointF* positions,
                        int nCount) = 0;
    // A text that needs Qt's own layout, on an opaque cell of the background colour (only of a
    // font that Qt's database gave: its QtFont() is set).
    virtual void LaidOutText(const QRectF& cell, COLORREF background, const CSheetFont& font,
                             const QPointF& baseline, const QString& text) = 0;
    // Whether Glyphs draws a face that Qt stretches at its stretch. A painter draws a raw font's
    // outlines unstretched, so such a face goes through Qt's layout there.
    virtual bool DrawsStretchedGlyphs() const { return false; }
};

// The surface of printers, preview pages and PDF files. Metrics and twips are taken from the
// target device, so the layout is the same in the preview and on paper. A painter's surface is
// CQtPainterDC (paint/); this one knows no painter and no Qt font.
//
// Backgrounds and texts are held back and reach the device in a CPieceOrder: the page looks the
// same, while the backgrounds of one colour are filled together and the texts of one font go out
// as one glyph run per line. What is held reaches the device at Flush, at the next SelectObject,
// and when the surface ends; call Flush before the page or the painter ends while the surface
// lives on.
class CPainterDC : public CDC {
public:
    // The pieces go to output; target lends its resolution, the fonts come from faces.
    CPainterDC(CPageOutput& output, const DeviceMetrics& target, CFaceSource& faces);
    ~CPainterDC() override;

    int SetMapMode(int nMapMode) override;
    CFont* SelectObject(CFont* pFont) override;
    BOOL GetTextMetrics(TEXTMETRIC* pMetrics) override;
    COLORREF SetBkColor(COLORREF color) override;
    BOOL TextOut(int x, int y, CWin1252View text) override;
    CSize GetTextExtent(CWin1252View text) override;
    void Flush();

protected:
    // A surface that owns its output (a painter's).
    CPainterDC(std::unique_ptr<CPageOutput> pOwn, const DeviceMetrics& target, CFaceSource& faces);
    // The character height in points a request asks for in the current mapping, and whether it is
    // the whole cell's.
    double PointsOf(const FontSpec& spec, bool& bCellHeight) const;
    const DeviceMetrics& Target() const { return m_target; }

private:
    struct Face;
    // What a held piece draws: a background's rectangle, or a text's glyphs in its layer.
    struct Held {
        QRectF rect;
        int nFirst = 0;
        int nCount = 0;
    };
    struct Glyphs {
        QList<quint32> glyphs;    // of a layer's texts, in the order held
        QList<QPointF> positions; // on the device
    };

    CPainterDC(std::unique_ptr<CPageOutput> pOwn, CPageOutput* pOutput, const DeviceMetrics& target,
               CFaceSource& faces);
    double ToDeviceX(int x) const;
    double ToDeviceY(int y) const;
    int ToLogicalX(double px) const;
    int ToLogicalY(double px) const;
    void Select(const FontSpec& spec);
    Face& CurrentFace();
    void Realize(const FontSpec& spec);
    // Width in device pixels; false in bDirect when the text needs Qt's own layout. Measures the
    // advances of bytes not drawn before.
    double Width(CWin1252View text, bool& bDirect);
    // The glyphs of held texts of one face, as one run.
    void DrawGlyphs(const Glyphs& layer, int nFace, const int* ids, int nCount);

    std::unique_ptr<CPageOutput> m_pOwnOutput; // the painter's, when drawing on one
    CPageOutput& m_out;
    DeviceMetrics m_target;
    CFaceSource& m_faceSource;
    double m_dDpiX;
    double m_dDpiY;
    int m_nMapMode = MM_TEXT;
    COLORREF m_crBk = RGB(255, 255, 255);
    CFont m_fontDefault;
    CFont* m_pSelected;
    FontSpec m_selectedSpec; // a copy: the font itself may be deleted while selected
    // Every font selected so far on this surface, with its glyphs; a sheet selects few.
    std::vector<std::unique_ptr<Face>> m_faces;
    Face* m_pFace = nullptr;
    double m_dMargin; // device pixels around what is drawn, for a viewer's smoothing
    // What is held, in the order the device takes it.
    CPieceOrder m_order;
    std::vector<Held> m_held; // by the order's numbers
    // By layer: texts held one after the other in a layer are drawn from these arrays themselves.
    std::vector<Glyphs> m_glyphs;
    std::vector<int> m_ordered; // scratch of the drawing
    std::vector<CPieceOrder::Run> m_runs;
    std::vector<CSheetFont::Piece> m_pieces; // of a text laid out by its font
    QList<quint32> m_runGlyphs;
    QList<QPointF> m_runPositions;
};
