/*
 * Keeps a font as a record of the requested parameters plus a created flag, and moves a
 * process-wide count in step with that flag, so creation and deletion must both go through these
 * methods.
 */
#include "print/DC.h"

namespace {
int g_nLiveFonts = 0;
} // namespace

CFont::~CFont() {
    // Does nothing after an explicit DeleteObject, so the count drops once per created font.
    DeleteObject();
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, CWin1252View lpszFacename) {
    if (m_bCreated) // GDI refuses to attach a second font to one object
        return FALSE;
    m_spec = FontSpec{nHeight,         nWidth,
                      nEscapement,     nOrientation,
                      nWeight,         bItalic != 0,
                      bUnderline != 0, cStrikeOut != 0,
                      nCharSet,        nOutPrecision,
                      nClipPrecision,  nQuality,
                      nPitchAndFamily, CWin1252String(lpszFacename)};
    m_bCreated = true;
    ++g_nLiveFonts;
    return TRUE;
}

BOOL CFont::DeleteObject() {
    if (!m_bCreated)
        return FALSE;
    // m_spec keeps its old values; clearing the flag lets CreateFont fill the object again.
    m_bCreated = false;
    --g_nLiveFonts;
    return TRUE;
}

int CFont::LiveCount() {
    return g_nLiveFonts;
}
