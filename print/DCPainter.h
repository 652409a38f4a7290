#pragma once
#include "print/DC.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QRawFont;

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
    virtual void Glyphs(const QRawFont& font, const quint32* glyphs, const QPointF* positions,
                        int nCount) = 0;
    // A text that needs Qt's own layout, on an opaque cell of the background colour.
    virtual void LaidOutText(const QRectF& cell, COLORREF background, const QFont& font,
                             const QPointF& baseline, const QString& text) = 0;
};

// The surface of printers, preview pages and PDF files. Metrics and twips are taken from the
// target device, so the layout is the same in the preview and on paper.
//
// Backgrounds and texts are held back and reach the device in layers, each piece in the lowest
// layer that keeps it after every held piece it touches: the page looks the same, while the
// backgrounds of one colour are filled together and the texts of one font go out as one glyph
// run, so the device switches between filling and writing a few times a page instead of for
// every text. What is held reaches the device at Flush, at the next SelectObject, and when the
// surface ends; call Flush before the page or the painter ends while the surface lives on.
class CPainterDC : public CDC {
public:
    // target is the device whose resolution and fonts count, normally the painter's printer.
    CPainterDC(QPainter& painter, QPaintDevice& target);
    // The pieces go to output; target only lends its resolution and fonts.
    CPainterDC(CPageOutput& output, QPaintDevice& target);
    ~CPainterDC() override;

    int SetMapMode(int nMapMode) override;
    CFont* SelectObject(CFont* pFont) override;
    BOOL GetTextMetrics(TEXTMETRIC* pMetrics) override;
    COLORREF SetBkColor(COLORREF color) override;
    BOOL TextOut(int x, int y, CWin1252View text) override;
    CSize GetTextExtent(CWin1252View text) override;
    void Flush();

    // The Qt font for a CreateFont request on this device; faces that are missing fall back to
    // their metric-compatible free twins, and without those to the system's face of their kind.
    QFont MakeFont(const FontSpec& spec) const;
    static QString ResolveFace(CWin1252View faceName);

private:
    struct Face;
    // One held background or text. Layers alternate: fills at even numbers, texts at odd ones.
    struct Piece {
        QRectF box; // everything it may touch on the device, with a margin
        int nLayer = 0;
        int nTier = 0;  // inside its layer: after the touching pieces of another key
        int nKey = 0;   // fill: its colour; text: its face in m_faces
        QRectF rect;    // fill: the background itself
        int nFirst = 0; // text: its glyphs in its layer
        int nCount = 0;
    };
    struct Layer {
        std::vector<int> pieces;  // in m_pieces, in the order drawn
        QList<quint32> glyphs;    // of its texts
        QList<QPointF> positions; // on the device
    };

    CPainterDC(std::unique_ptr<CPageOutput> pOwn, CPageOutput* pOutput, QPaintDevice& target);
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
    // Places a piece and returns its layer; nKind is 0 for a fill and 1 for a text.
    int Hold(Piece piece, int nKind);
    // The squares of m_squares that a box reaches, clamped to the page.
    void SquaresOf(const QRectF& box, int& nLeft, int& nTop, int& nRight, int& nBottom) const;
    int TiersOf(const Layer& layer) const;
    void KeysOf(const Layer& layer, int nTier, std::vector<int>& keys) const;
    void DrawFills(const Layer& layer);
    void DrawTexts(const Layer& layer);

    std::unique_ptr<CPageOutput> m_pOwnOutput; // the painter's, when drawing on one
    CPageOutput& m_out;
    QPaintDevice& m_target;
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
    // What is held, and in which squares of the page each piece lies, so that a new piece is
    // compared with its neighbours only.
    std::vector<Piece> m_pieces;
    std::vector<Layer> m_layers; // the first m_nLayers are in use
    int m_nLayers = 0;
    double m_dPerSquare; // squares of a quarter inch
    int m_nSquaresX;
    int m_nSquaresY;
    std::vector<std::vector<int>> m_squares;
    std::vector<int> m_usedSquares;
    std::vector<int> m_keys; // scratch of the drawing
    std::vector<int> m_run;
};
