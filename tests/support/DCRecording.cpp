/*
 * Stands in for a device context by answering from fixed metrics and appending a Call for what was
 * asked. The current font, background and map mode are kept as state, and Make copies the font and
 * background into each new record. Texts later picks the drawn texts out of that record, so a test
 * can compare a page without pixels.
 */
#include "support/DCRecording.h"

CRecordingDC::CRecordingDC() : CRecordingDC(Metrics{}) {}

CRecordingDC::CRecordingDC(Metrics metrics) : m_metrics(metrics), m_pSelected(&m_fontDefault) {
    m_fontDefault.CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    m_selected = m_fontDefault.Spec();
}

// Takes a snapshot of the present state. SelectObject and SetBkColor therefore change the state
// before they call it, so that their records show the new font or colour.
CRecordingDC::Call CRecordingDC::Make(Call::Kind kind) const {
    Call call;
    call.kind = kind;
    call.font = m_selected;
    call.bDefaultFont = m_pSelected == &m_fontDefault;
    call.color = m_crBk;
    return call;
}

int CRecordingDC::SetMapMode(int nMapMode) {
    Call call = Make(Call::SetMapMode);
    call.nMapMode = nMapMode;
    m_calls.push_back(call);
    int nOld = m_nMapMode;
    m_nMapMode = nMapMode;
    return nOld;
}

CFont* CRecordingDC::SelectObject(CFont* pFont) {
    // A null or uncreated font is refused: the selection stays and nothing is recorded.
    if (!pFont || !pFont->IsCreated())
        return nullptr;
    CFont* pOld = m_pSelected;
    m_pSelected = pFont;
    m_selected = pFont->Spec();
    m_calls.push_back(Make(Call::SelectObject));
    return pOld;
}

BOOL CRecordingDC::GetTextMetrics(TEXTMETRIC* pMetrics) {
    // Recorded before the null check, so a refused call is in the list too.
    m_calls.push_back(Make(Call::GetTextMetrics));
    if (!pMetrics)
        return FALSE;
    *pMetrics = TEXTMETRIC{};
    pMetrics->tmHeight = m_metrics.nHeight;
    pMetrics->tmAscent = m_metrics.nAscent;
    pMetrics->tmDescent = m_metrics.nHeight - m_metrics.nAscent;
    pMetrics->tmExternalLeading = m_metrics.nExternalLeading;
    pMetrics->tmAveCharWidth = m_metrics.nCharWidth;
    return TRUE;
}

COLORREF CRecordingDC::SetBkColor(COLORREF color) {
    COLORREF old = m_crBk;
    m_crBk = color;
    m_calls.push_back(Make(Call::SetBkColor));
    return old;
}

BOOL CRecordingDC::TextOut(int x, int y, CWin1252View text) {
    Call call = Make(Call::TextOut);
    call.x = x;
    call.y = y;
    call.text = text.Bytes(); // recorded as bytes, compared with escaped expectations
    m_calls.push_back(call);
    return TRUE;
}

CSize CRecordingDC::GetTextExtent(CWin1252View text) {
    Call call = Make(Call::GetTextExtent);
    call.text = text.Bytes(); // recorded as bytes, compared with escaped expectations
    m_calls.push_back(call);
    // Width grows by the byte: with the default metrics "abc" measures 3 * 120 = 360 by 250.
    return CSize{static_cast<int>(text.size()) * m_metrics.nCharWidth, m_metrics.nHeight};
}

// Keeps the order of drawing, with the background and font in force at each call.
std::vector<CRecordingDC::Text> CRecordingDC::Texts() const {
    std::vector<Text> texts;
    for (const Call& call : m_calls)
        if (call.kind == Call::TextOut)
            texts.push_back(Text{call.x, call.y, call.text, call.color, call.font});
    return texts;
}
