#pragma once
#include "framework/DC.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

// The surface on a QPainter (printer, preview page or PDF). Metrics and twips are taken from the
// target device, so the layout is the same in the preview and on paper.
//
// Texts in one font are held back and drawn as one glyph run, after the backgrounds that do not
// touch them: the page looks the same, and the device switches between filling and writing once
// instead of for every text. What is held reaches the device at Flush, at the next SelectObject,
// at a background over it, and when the surface ends; call Flush before the page or the painter
// ends while the surface lives on.
class CPainterDC : public CDC {
public:
    // target is the device whose resolution and fonts count, normally the painter's printer.
    CPainterDC(QPainter& painter, QPaintDevice& target);
    ~CPainterDC() override;

    int SetMapMode(int nMapMode) override;
    CFont* SelectObject(CFont* pFont) override;
    BOOL GetTextMetrics(TEXTMETRIC* pMetrics) override;
    COLORREF SetBkColor(COLORREF color) override;
    BOOL TextOut(int x, int y, const std::string& text) override;
    CSize GetTextExtent(const std::string& text) override;
    void Flush();

    // The Qt font for a CreateFont request on this device; faces that are missing fall back to
    // their metric-compatible free twins, and without those to the system's face of their kind.
    QFont MakeFont(const FontSpec& spec) const;
    static QString ResolveFace(const std::string& faceName);

private:
    struct Face;

    double ToDeviceX(int x) const;
    double ToDeviceY(int y) const;
    int ToLogicalX(double px) const;
    int ToLogicalY(double px) const;
    void Select(const FontSpec& spec);
    // Width in device pixels; false in bDirect when the text needs Qt's own layout. Measures the
    // advances of bytes not drawn before.
    double Width(const std::string& text, bool& bDirect);

    QPainter& m_painter;
    QPaintDevice& m_target;
    double m_dDpiX;
    double m_dDpiY;
    int m_nMapMode = MM_TEXT;
    COLORREF m_crBk = RGB(255, 255, 255);
    CFont m_fontDefault;
    CFont* m_pSelected;
    // Every font selected so far on this surface, with its glyphs; a sheet selects few.
    std::vector<std::unique_ptr<Face>> m_faces;
    Face* m_pFace = nullptr;
    const Face* m_pPendingFace = nullptr;
    QList<quint32> m_pendingGlyphs;
    QList<QPointF> m_pendingPositions; // on the device
    QRectF m_pendingInk;
};
