#pragma once
#include "print/SheetFont.h"

#include <functional>
#include <memory>

struct hb_face_t;
struct hb_font_t;

// A face file as fontconfig names it: the file, the face in it, and what it is called.
struct FaceFile {
    QByteArray path;
    int nIndex = 0; // the face in a collection; above 16 bits, the named instance + 1
    QString family;
    QString style;
    int nWeight = 400; // OpenType's scale
    bool bItalic = false;
    int nWidth = 100; // per cent of a normal width
};

// A face read by HarfBuzz alone, no Qt font engine and no application object: measured as Qt's
// engine measures a face without hinting (whole pixel sizes, 26.6 fixed-point advances), so the
// sheet is laid out as through Qt's font database.
class CHbSheetFont : public CSheetFont {
public:
    using Fallback = std::function<SheetFontPtr(char32_t c, const CHbSheetFont& font)>;
    // nStretch in per cent of the file's own width. A file HarfBuzz cannot read makes a font that is
    // not valid and measures with stand-in metrics.
    CHbSheetFont(const FaceFile& file, double dPoints, double dDpi, int nStretch, Fallback fallback = {});
    ~CHbSheetFont() override;
    CHbSheetFont(const CHbSheetFont&) = delete;
    CHbSheetFont& operator=(const CHbSheetFont&) = delete;

    // The face at another size or stretch, sharing what was read of the file.
    std::shared_ptr<CHbSheetFont> Resized(double dPoints, double dDpi, int nStretch) const;
    // The sample text's width in ems at the file's own width.
    double SampleEm() const;

    const FaceFile& File() const { return m_file; }
    int StretchPercent() const { return m_nStretch; }
    double Dpi() const { return m_dDpi; }

    bool IsValid() const override { return m_bValid; }
    double PixelSize() const override { return m_dPixels; }
    double PointSize() const override { return m_dPoints; }
    double Ascent() const override { return m_dAscent; }
    double Descent() const override { return m_dDescent; }
    double Leading() const override { return m_dLeading; }
    double AverageCharWidth() const override { return m_dAverage; }
    quint32 GlyphOf(char32_t c) const override;
    double Advance(quint32 glyph) const override;
    QRectF InkBox(quint32 glyph) const override;
    QByteArray Table(const char* tag) const override;
    QString Family() const override { return m_file.family; }
    QString Style() const override { return m_file.style; }
    int Weight() const override { return m_file.nWeight; }
    bool Italic() const override { return m_file.bItalic; }
    double Stretch() const override { return m_nStretch / 100.0; }
    bool Same(const CSheetFont& other) const override;
    hb_face_t* HbFace() const override;
    double TabStop() const override { return 80 * m_dDpi / 96; }
    SheetFontPtr FallbackFor(char32_t c) const override;

private:
    struct Shared;
    CHbSheetFont(std::shared_ptr<Shared> shared, double dPoints, double dDpi, int nStretch);
    void Measure();
    int UnitsAdvance(quint32 glyph) const;

    std::shared_ptr<Shared> m_pShared;
    FaceFile m_file;
    bool m_bValid = false;
    double m_dPoints = 0;
    double m_dDpi = 0;
    double m_dPixels = 0;
    int m_nStretch = 100;
    std::int64_t m_nXScale = 0; // font units to 26.6 pixels, 16.16 fixed point
    std::int64_t m_nYScale = 0;
    double m_dAscent = 0, m_dDescent = 0, m_dLeading = 0, m_dAverage = 0;
};
