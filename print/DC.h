#pragma once
#include "base/Types.h"
#include "base/Win1252.h"

#include <string>

// A GDI-like drawing surface, as the evaluation sheet uses it. Texts are Windows-1252 bytes.

using BYTE = unsigned char;
using COLORREF = DWORD;
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// Mapping modes: device units with y downward, or twips with the origin at the top left of the
// printable area and y upward.
constexpr int MM_TEXT = 1;
constexpr int MM_TWIPS = 6;

// Font parameters of CreateFont.
constexpr int FW_NORMAL = 400;
constexpr int ANSI_CHARSET = 0;
constexpr int FF_MODERN = 48; // fixed pitch, like Courier
constexpr int FF_SWISS = 32;  // sans serif, like Arial

struct TEXTMETRIC {
    int tmHeight = 0; // ascent + descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
};

struct CSize {
    int cx = 0;
    int cy = 0;
};

// What CreateFont was asked for. A negative height is the character height without internal
// leading, a positive one the full cell height; both in the current mapping's units.
struct FontSpec {
    int nHeight = 0;
    int nWidth = 0;
    int nEscapement = 0;
    int nOrientation = 0;
    int nWeight = FW_NORMAL;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    int nCharSet = ANSI_CHARSET;
    int nOutPrecision = 0;
    int nClipPrecision = 0;
    int nQuality = 0;
    int nPitchAndFamily = 0;
    CWin1252String strFaceName;

    bool operator==(const FontSpec&) const = default;
};

class CFont {
public:
    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, CWin1252View lpszFacename);
    BOOL DeleteObject();

    bool IsCreated() const { return m_bCreated; }
    const FontSpec& Spec() const { return m_spec; }

    // Fonts created and not yet deleted, in the whole process (tests check that none leak).
    static int LiveCount();

private:
    FontSpec m_spec;
    bool m_bCreated = false;
};

// The drawing surface. Fonts are copied when selected, so a surface never reads a deleted font;
// the pointer is kept only to hand it back from the next SelectObject.
class CDC {
public:
    virtual ~CDC() = default;

    virtual int SetMapMode(int nMapMode) = 0;
    // Returns the previously selected font (the surface's default font at first), or nullptr when
    // pFont is null or was never created, in which case nothing changes.
    virtual CFont* SelectObject(CFont* pFont) = 0;
    // Metrics of the selected font on the target device, in the current mapping's units.
    virtual BOOL GetTextMetrics(TEXTMETRIC* pMetrics) = 0;
    // Returns the previous background colour.
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    // Draws the whole text with its cell's top left at (x, y), in black on an opaque rectangle of
    // the background colour as wide as the text and as high as the font's cell.
    virtual BOOL TextOut(int x, int y, CWin1252View text) = 0;
    virtual CSize GetTextExtent(CWin1252View text) = 0;
};
