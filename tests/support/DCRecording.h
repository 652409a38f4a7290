#pragma once
#include "print/DC.h"

#include <vector>

// A surface for tests: fixed metrics for every font, and a record of every call.
class CRecordingDC : public CDC {
public:
    struct Metrics {
        int nHeight = 250; // tmHeight of every font
        int nAscent = 200;
        int nExternalLeading = 0;
        int nCharWidth = 120; // every character is this wide
    };

    struct Call {
        enum Kind { SetMapMode, SelectObject, GetTextMetrics, SetBkColor, TextOut, GetTextExtent };
        Kind kind = TextOut;
        int nMapMode = 0;   // SetMapMode
        COLORREF color = 0; // SetBkColor; for TextOut the background it was drawn on
        int x = 0, y = 0;   // TextOut
        std::string text;   // TextOut, GetTextExtent
        FontSpec font;      // the font selected after the call (SelectObject) or used (others)
        bool bDefaultFont = false;
    };

    // A text as it stands on the page.
    struct Text {
        int x, y;
        std::string text;
        COLORREF background;
        FontSpec font;
        bool operator==(const Text&) const = default;
    };

    CRecordingDC();
    explicit CRecordingDC(Metrics metrics);

    int SetMapMode(int nMapMode) override;
    CFont* SelectObject(CFont* pFont) override;
    BOOL GetTextMetrics(TEXTMETRIC* pMetrics) override;
    COLORREF SetBkColor(COLORREF color) override;
    BOOL TextOut(int x, int y, CWin1252View text) override;
    CSize GetTextExtent(CWin1252View text) override;

    const std::vector<Call>& Calls() const { return m_calls; }
    std::vector<Text> Texts() const;
    void Clear() { m_calls.clear(); }

    int MapMode() const { return m_nMapMode; }
    COLORREF BkColor() const { return m_crBk; }
    CFont* SelectedFont() const { return m_pSelected; }
    CFont* DefaultFont() { return &m_fontDefault; }
    const Metrics& GetMetrics() const { return m_metrics; }

private:
    Call Make(Call::Kind kind) const;

    Metrics m_metrics;
    CFont m_fontDefault;
    CFont* m_pSelected;
    FontSpec m_selected;
    int m_nMapMode = MM_TEXT;
    COLORREF m_crBk = RGB(255, 255, 255);
    std::vector<Call> m_calls;
};
