#include "print/HbSheetFont.h"

#include "base/Text.h"

#include <algorithm>
#include <cmath>
#include <hb-ot.h>
#include <hb.h>

namespace {
// FreeType's fixed-point steps as Qt's engine meets them: a rounded 16.16 quotient and product.
std::int64_t DivFix(std::int64_t a, std::int64_t b) {
    // Adding half of b rounds to nearest for a non-negative a: 12 pixels are 768 in 1/64, and over
    // an em of 1000 the scale is 50332.
    return b > 0 ? (a * 65536 + b / 2) / b : 0;
}
std::int64_t MulFix(std::int64_t a, std::int64_t b) {
    const std::int64_t n = a * b;
    // Negating first makes halves round away from zero on both sides; shifting a negative number
    // directly would round it downward.
    return n >= 0 ? (n + 0x8000) >> 16 : -((-n + 0x8000) >> 16);
}
// A metric of font units at a whole pixel size, rounded to 1/64 pixel as Qt's fixed point does.
double Rounded64(double dUnits, double dPixels, int nUnitsPerEm) {
    return static_cast<double>(std::llround(dUnits * dPixels * 64.0 / nUnitsPerEm)) / 64.0;
}
// No bounds check here or in U16: the caller tests the table's size first.
int S16(const QByteArray& b, qsizetype pos) {
    return static_cast<qint16>((static_cast<quint8>(b[pos]) << 8) | static_cast<quint8>(b[pos + 1]));
}
int U16(const QByteArray& b, qsizetype pos) {
    return (static_cast<quint8>(b[pos]) << 8) | static_cast<quint8>(b[pos + 1]);
}
} // namespace

// What is read of the file once, for every size drawn with.
struct CHbSheetFont::Shared {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr; // at a scale of the em: advances and extents in font units
    int nUnitsPerEm = 0;
    unsigned nGlyphs = 0;
    Fallback fallback;
    FaceFile file;

    ~Shared() {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
};

CHbSheetFont::CHbSheetFont(const FaceFile& file, double dPoints, double dDpi, int nStretch, Fallback fallback)
    : m_pShared(std::make_shared<Shared>()), m_file(file) {
    Shared& s = *m_pShared;
    s.fallback = std::move(fallback);
    s.file = file;
    s.blob = hb_blob_create_from_file_or_fail(file.path.constData());
    if (s.blob) {
        // The low 16 bits of nIndex pick the face, the high 16 a named instance counted from one,
        // so 0x00020001 is face 1 with instance 1 of HarfBuzz's zero-based list.
        s.face = hb_face_create(s.blob, static_cast<unsigned>(file.nIndex) & 0xFFFF);
        s.nUnitsPerEm = static_cast<int>(hb_face_get_upem(s.face));
        s.nGlyphs = hb_face_get_glyph_count(s.face);
        s.font = hb_font_create(s.face);
        hb_font_set_scale(s.font, s.nUnitsPerEm, s.nUnitsPerEm);
        const unsigned nInstance = static_cast<unsigned>(file.nIndex) >> 16;
        if (nInstance > 0) {
            hb_font_set_var_named_instance(s.font, nInstance - 1);
        } else if (hb_ot_var_has_data(s.face)) {
            const hb_variation_t weight{HB_TAG('w', 'g', 'h', 't'), static_cast<float>(file.nWeight)};
            hb_font_set_variations(s.font, &weight, 1);
        }
    }
    m_dPoints = dPoints;
    m_dDpi = dDpi;
    m_dPixels = DevicePixelSize(dPoints, dDpi);
    m_nStretch = nStretch;
    Measure();
}

// The file is read through m_pShared because shared has been moved from, so m_pShared must be
// declared before m_file.
CHbSheetFont::CHbSheetFont(std::shared_ptr<Shared> shared, double dPoints, double dDpi, int nStretch)
    : m_pShared(std::move(shared)), m_file(m_pShared->file), m_dPoints(dPoints), m_dDpi(dDpi),
      m_dPixels(DevicePixelSize(dPoints, dDpi)), m_nStretch(nStretch) {
    Measure();
}

CHbSheetFont::~CHbSheetFont() = default;

std::shared_ptr<CHbSheetFont> CHbSheetFont::Resized(double dPoints, double dDpi, int nStretch) const {
    return std::shared_ptr<CHbSheetFont>(new CHbSheetFont(m_pShared, dPoints, dDpi, nStretch));
}

void CHbSheetFont::Measure() {
    const Shared& s = *m_pShared;
    // A face needs its em, glyphs and the tables that say how high it is; HarfBuzz reads no Type 1.
    const QByteArray hhea = Table("hhea");
    m_bValid = s.font && s.nUnitsPerEm > 0 && s.nGlyphs > 0 && hhea.size() >= 36;
    const std::int64_t nYSize = std::llround(m_dPixels * 64);
    // The stretch is a percentage and narrows or widens horizontally only; heights use nYSize.
    const std::int64_t nXSize = nYSize * m_nStretch / 100;
    if (!m_bValid) {
        // Stand-in metrics keep the layout going until the output names the face it cannot hold.
        m_dAscent = std::round(m_dPixels * 0.8);
        // Ascent and descent add up to the pixel size: 12 pixels give 10 and 2.
        m_dDescent = m_dPixels - m_dAscent;
        m_dAverage = m_dPixels * 0.5;
        return;
    }
    m_nXScale = DivFix(nXSize, s.nUnitsPerEm);
    m_nYScale = DivFix(nYSize, s.nUnitsPerEm);
    int nAscent = S16(hhea, 4), nDescent = S16(hhea, 6), nLineGap = S16(hhea, 8);
    const QByteArray os2 = Table("OS/2");
    // When hhea gives no height, the OS/2 pair steps in. Both are unsigned, and the second counts
    // downward, hence the minus sign to match hhea.
    if (nAscent == 0 && nDescent == 0 && os2.size() >= 78) {
        nAscent = U16(os2, 74);
        nDescent = -U16(os2, 76);
        nLineGap = 0;
    }
    m_dAscent = Rounded64(nAscent, m_dPixels, s.nUnitsPerEm);
    m_dDescent = Rounded64(-nDescent, m_dPixels, s.nUnitsPerEm);
    m_dLeading = Rounded64(nLineGap, m_dPixels, s.nUnitsPerEm);
    const int nAverage = os2.size() >= 4 ? S16(os2, 2) : 0;
    // Needs m_bValid and m_nXScale already set, since the fallback goes through GlyphOf and
    // Advance.
    m_dAverage =
        nAverage > 0
            ? static_cast<double>(std::llround(static_cast<double>(nAverage) * nXSize / s.nUnitsPerEm)) / 64.0
            : Advance(GlyphOf('x'));
}

quint32 CHbSheetFont::GlyphOf(char32_t c) const {
    hb_codepoint_t glyph = 0;
    if (!m_bValid || !hb_font_get_nominal_glyph(m_pShared->font, c, &glyph))
        return 0;
    return glyph;
}

// Does not test m_bValid; callers must, as the font is null when the file did not open.
int CHbSheetFont::UnitsAdvance(quint32 glyph) const {
    return static_cast<int>(hb_font_get_glyph_h_advance(m_pShared->font, glyph));
}

double CHbSheetFont::Advance(quint32 glyph) const {
    if (!m_bValid)
        return m_dPixels * 0.5;
    if (glyph >= m_pShared->nGlyphs)
        return 0;
    // The unhinted advance in 16.16 pixels, cut to 26.6: what Qt's engine draws with.
    const std::int64_t nUnits = std::max(0, UnitsAdvance(glyph));
    const std::int64_t nLinear = (nUnits * m_nXScale + 32) / 64;
    // The shift truncates instead of rounding: 510 units at scale 50332 give 401083, then 391,
    // which is 6.109375 pixels and not 6.12.
    return static_cast<double>(nLinear >> 10) / 64.0;
}

QRectF CHbSheetFont::InkBox(quint32 glyph) const {
    hb_glyph_extents_t extents{};
    if (!m_bValid || glyph >= m_pShared->nGlyphs ||
        !hb_font_get_glyph_extents(m_pShared->font, glyph, &extents) || extents.width == 0 ||
        extents.height == 0)
        return {};
    // The outline's box at whole pixels, outward.
    const auto floor64 = [](std::int64_t v) {
        // Integer division truncates toward zero, so negatives need their own branch: -1 must
        // become -1 pixel, not 0.
        return static_cast<double>(v >= 0 ? v / 64 : -((-v + 63) / 64));
    };
    const auto ceil64 = [](std::int64_t v) {
        return static_cast<double>(v >= 0 ? (v + 63) / 64 : -(-v / 64));
    };
    const std::int64_t nLeft = MulFix(extents.x_bearing, m_nXScale);
    const std::int64_t nRight = MulFix(extents.x_bearing + extents.width, m_nXScale);
    const std::int64_t nTop = MulFix(extents.y_bearing, m_nYScale);
    const std::int64_t nBottom = MulFix(extents.y_bearing + extents.height, m_nYScale);
    const double dLeft = floor64(std::min(nLeft, nRight)), dRight = ceil64(std::max(nLeft, nRight));
    const double dTop = ceil64(std::max(nTop, nBottom)), dBottom = floor64(std::min(nTop, nBottom));
    // Font y runs up and the rectangle's y runs down: a top of 9 and bottom of -1 give y -9 and
    // height 10.
    return QRectF(dLeft, -dTop, dRight - dLeft, dTop - dBottom);
}

QByteArray CHbSheetFont::Table(const char* tag) const {
    if (!m_pShared->face)
        return {};
    hb_blob_t* blob = hb_face_reference_table(m_pShared->face, hb_tag_from_string(tag, 4));
    unsigned nLength = 0;
    const char* pData = hb_blob_get_data(blob, &nLength);
    // The bytes are copied, so they outlive the blob released below.
    QByteArray bytes = pData ? QByteArray(pData, static_cast<qsizetype>(nLength)) : QByteArray();
    hb_blob_destroy(blob);
    return bytes;
}

double CHbSheetFont::SampleEm() const {
    if (!m_bValid)
        return 0;
    double dUnits = 0;
    // The unsigned byte keeps characters above 127 from becoming negative indexes.
    for (unsigned char b : SampleText())
        dUnits += UnitsAdvance(GlyphOf(AnsiCharacters().at(b).unicode()));
    return dUnits / m_pShared->nUnitsPerEm;
}

bool CHbSheetFont::Same(const CSheetFont& other) const {
    const auto* pHb = dynamic_cast<const CHbSheetFont*>(&other);
    // Compares the loaded block by identity, so two separate loads of one file differ, while
    // different points and dpi with equal pixels match.
    return pHb && pHb->m_pShared == m_pShared && pHb->m_dPixels == m_dPixels && pHb->m_nStretch == m_nStretch;
}

SheetFontPtr CHbSheetFont::FallbackFor(char32_t c) const {
    return m_pShared->fallback ? m_pShared->fallback(c, *this) : nullptr;
}

hb_face_t* CHbSheetFont::HbFace() const {
    // The face stays owned by Shared and lives as long as some font holds that block; callers must
    // not destroy it.
    return m_bValid ? m_pShared->face : nullptr;
}
