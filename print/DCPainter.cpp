#include "print/DCPainter.h"

#include "base/Text.h"
#include "print/FontLog.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double kTwipsPerInch = 1440.0;

QRectF Union(const QRectF& a, const QRectF& b) {
    if (a.isNull())
        return b;
    const double dLeft = std::min(a.left(), b.left()), dTop = std::min(a.top(), b.top());
    return QRectF(dLeft, dTop, std::max(a.right(), b.right()) - dLeft,
                  std::max(a.bottom(), b.bottom()) - dTop);
}
} // namespace

// One selected font on the target: its Qt font and metrics, and the glyph and advance of every
// byte, looked up once so that drawing a text needs no shaping.
struct CPainterDC::Face {
    Face(const FontSpec& s, int nMode, SheetFontPtr f) : spec(s), nMapMode(nMode), font(std::move(f)) {}

    FontSpec spec;
    int nMapMode;
    SheetFontPtr font;
    std::array<quint32, 256> glyph{};
    std::array<double, 256> advance{}; // measured when the byte is first drawn
    std::array<QRectF, 256> ink{};     // around the glyph's outline, from the origin on the baseline
    std::array<bool, 256> measured{};
    // The byte draws as its own glyph: printable and in the font itself. Texts with other bytes
    // (controls, a soft hyphen, characters from a fallback font) go through a layout: Qt's, or
    // the font's own.
    std::array<bool, 256> direct{};
    double dAscent = 0;
    double dDescent = 0;
    int nIndex = 0; // in m_faces
};

CPainterDC::CPainterDC(CPageOutput& output, const DeviceMetrics& target, CFaceSource& faces)
    : CPainterDC(nullptr, &output, target, faces) {}

CPainterDC::CPainterDC(std::unique_ptr<CPageOutput> pOwn, const DeviceMetrics& target, CFaceSource& faces)
    : CPainterDC(std::move(pOwn), nullptr, target, faces) {}

CPainterDC::CPainterDC(std::unique_ptr<CPageOutput> pOwn, CPageOutput* pOutput, const DeviceMetrics& target,
                       CFaceSource& faces)
    : m_pOwnOutput(std::move(pOwn)), m_out(m_pOwnOutput ? *m_pOwnOutput : *pOutput), m_target(target),
      m_faceSource(faces), m_dDpiX(target.dDpiX > 0 ? target.dDpiX : 96),
      m_dDpiY(target.dDpiY > 0 ? target.dDpiY : 96), m_pSelected(&m_fontDefault),
      // A screen pixel on each side for the edge that smoothing adds in a viewer.
      m_dMargin(std::max(1.0, m_dDpiX / 96.0)),
      m_order(std::max(m_dDpiX, m_dDpiY), target.nWidth, target.nHeight) {
    // A printer's stock font: sans serif of the default height (10 point in any mapping).
    m_fontDefault.CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    Select(m_fontDefault.Spec());
}

CPainterDC::~CPainterDC() {
    Flush();
}

double CPainterDC::PointsOf(const FontSpec& spec, bool& bCellHeight) const {
    // Heights are in logical units; a point is 20 twips.
    const double dUnitsPerPoint = m_nMapMode == MM_TWIPS ? 20.0 : m_dDpiY / 72.0;
    double dHeight = std::abs(spec.nHeight);
    if (dHeight == 0)
        dHeight = 200 * (m_nMapMode == MM_TWIPS ? 1.0 : m_dDpiY / kTwipsPerInch);
    bCellHeight = spec.nHeight > 0;
    return dHeight / dUnitsPerPoint;
}

void CPainterDC::Select(const FontSpec& spec) {
    // The face is looked up when first used: a surface's stock font is often never drawn with.
    if (&spec != &m_selectedSpec)
        m_selectedSpec = spec;
    m_pFace = nullptr;
}

CPainterDC::Face& CPainterDC::CurrentFace() {
    if (!m_pFace)
        Realize(m_selectedSpec);
    return *m_pFace;
}

void CPainterDC::Realize(const FontSpec& spec) {
    for (const auto& face : m_faces)
        if (face->nMapMode == m_nMapMode && face->spec == spec) {
            m_pFace = face.get();
            return;
        }

    bool bCellHeight = false;
    const double dPoints = PointsOf(spec, bCellHeight);
    auto face =
        std::make_unique<Face>(spec, m_nMapMode, m_faceSource.Font(spec, dPoints, bCellHeight, m_target));
    const CSheetFont& font = *face->font;
    face->dAscent = font.Ascent();
    face->dDescent = font.Descent();
    // Underline and strike-out are drawn by Qt's layout only, a stretched face too where the output
    // cannot stretch glyphs. Drawn glyph by glyph, a text keeps one glyph per character: no ligature
    // hides its letters from a reader of the text.
    const bool bQt = font.QtFont() != nullptr;
    const int nStretch = font.AskedStretch();
    if (font.Measures() && !(bQt && (spec.bUnderline || spec.bStrikeOut)) &&
        (nStretch == 0 || nStretch == 100 || m_out.DrawsStretchedGlyphs())) {
        const QString& chars = AnsiCharacters();
        for (size_t b = 0; b < 256; ++b) {
            const QChar c = chars.at(static_cast<qsizetype>(b));
            const QChar::Category category = c.category();
            if (category == QChar::Other_Control || category == QChar::Other_Format || c.isSurrogate())
                continue;
            face->glyph[b] = font.GlyphOf(c.unicode());
            face->direct[b] = face->glyph[b] != 0;
        }
    }
    face->nIndex = static_cast<int>(m_faces.size());
    m_pFace = face.get();
    m_faces.push_back(std::move(face));
}

double CPainterDC::ToDeviceX(int x) const {
    return m_nMapMode == MM_TWIPS ? x * m_dDpiX / kTwipsPerInch : x;
}
double CPainterDC::ToDeviceY(int y) const {
    return m_nMapMode == MM_TWIPS ? -y * m_dDpiY / kTwipsPerInch : y;
}
int CPainterDC::ToLogicalX(double px) const {
    return static_cast<int>(std::lround(m_nMapMode == MM_TWIPS ? px * kTwipsPerInch / m_dDpiX : px));
}
int CPainterDC::ToLogicalY(double px) const {
    return static_cast<int>(std::lround(m_nMapMode == MM_TWIPS ? px * kTwipsPerInch / m_dDpiY : px));
}

int CPainterDC::SetMapMode(int nMapMode) {
    if (nMapMode != MM_TEXT && nMapMode != MM_TWIPS)
        return 0;
    int nOld = m_nMapMode;
    if (nMapMode != m_nMapMode) {
        m_nMapMode = nMapMode;
        // Font heights are logical units, so the selected font follows the new mapping.
        Select(m_selectedSpec);
    }
    return nOld;
}

CFont* CPainterDC::SelectObject(CFont* pFont) {
    if (!pFont || !pFont->IsCreated())
        return nullptr;
    // Whoever changes fonts has finished a piece of the page; it reaches the device now.
    Flush();
    CFont* pOld = m_pSelected;
    m_pSelected = pFont;
    Select(pFont->Spec());
    return pOld;
}

BOOL CPainterDC::GetTextMetrics(TEXTMETRIC* pMetrics) {
    if (!pMetrics)
        return FALSE;
    const Face& face = CurrentFace();
    *pMetrics = TEXTMETRIC{};
    pMetrics->tmAscent = ToLogicalY(face.dAscent);
    pMetrics->tmDescent = ToLogicalY(face.dDescent);
    pMetrics->tmHeight = pMetrics->tmAscent + pMetrics->tmDescent;
    pMetrics->tmInternalLeading =
        std::max(0, pMetrics->tmHeight - ToLogicalY(face.font->PointSize() * m_dDpiY / 72.0));
    pMetrics->tmExternalLeading = std::max(0, ToLogicalY(face.font->Leading()));
    pMetrics->tmAveCharWidth = ToLogicalX(face.font->AverageCharWidth());
    return TRUE;
}

COLORREF CPainterDC::SetBkColor(COLORREF color) {
    COLORREF old = m_crBk;
    m_crBk = color;
    return old;
}

double CPainterDC::Width(CWin1252View text, bool& bDirect) {
    Face& face = CurrentFace();
    double dWidth = 0;
    for (unsigned char b : text) {
        if (!face.direct[b]) {
            bDirect = false;
            if (face.font->QtFont())
                return face.font->QtTextWidth(FromAnsi(text));
            return face.font->LayOut(FromAnsi(text), m_pieces);
        }
        if (!face.measured[b]) {
            face.advance[b] = face.font->Advance(face.glyph[b]);
            const QRectF box = face.font->InkBox(face.glyph[b]);
            face.ink[b] =
                box.isEmpty() ? QRectF() : box.adjusted(-m_dMargin, -m_dMargin, m_dMargin, m_dMargin);
            face.measured[b] = true;
        }
        dWidth += face.advance[b];
    }
    bDirect = true;
    return dWidth;
}

BOOL CPainterDC::TextOut(int x, int y, CWin1252View text) {
    if (text.empty())
        return TRUE;
    Face& face = CurrentFace();
    bool bDirect = false;
    const double dWidth = Width(text, bDirect);
    const QPointF topLeft(ToDeviceX(x), ToDeviceY(y));
    const QPointF baseline(topLeft.x(), topLeft.y() + face.dAscent);
    const QRectF cell(topLeft, QSizeF(dWidth, face.dAscent + face.dDescent));
    if (!bDirect) {
        // A laid-out text goes to the output at once, over everything held.
        Flush();
        if (face.font->QtFont()) {
            m_out.LaidOutText(cell, m_crBk, *face.font, baseline, FromAnsi(text));
            return TRUE;
        }
        m_out.BeginFills();
        m_out.FillColour(m_crBk);
        m_out.Fill(cell);
        m_out.BeginTexts();
        for (const CSheetFont::Piece& piece : m_pieces) {
            m_runGlyphs.clear();
            m_runPositions.clear();
            for (size_t i = 0; i < piece.glyphs.size(); ++i) {
                m_runGlyphs.push_back(piece.glyphs[i]);
                m_runPositions.push_back(QPointF(baseline.x() + piece.x[i], baseline.y()));
            }
            m_out.Glyphs(piece.font, m_runGlyphs.constData(), m_runPositions.constData(),
                         static_cast<int>(m_runGlyphs.size()));
        }
        return TRUE;
    }
    // Two pieces to come; a page holds far fewer, and a flood of them goes out in parts.
    if (m_order.Count() + 2 > CPieceOrder::kMaxPieces)
        Flush();

    // Backgrounds share one line: a colour is set once for all the fills of its run.
    Held fill;
    fill.rect = cell;
    m_order.Hold(CPieceOrder::Kind::Fill, cell.adjusted(-m_dMargin, -m_dMargin, m_dMargin, m_dMargin),
                 static_cast<int>(m_crBk), 0);
    m_held.push_back(fill);

    // A blank has no ink, and the reader of the PDF finds the gap without it.
    Held ink;
    QRectF box;
    double dX = baseline.x();
    for (unsigned char b : text) {
        if (b != ' ') {
            ++ink.nCount;
            if (!face.ink[b].isNull())
                box = Union(box, face.ink[b].translated(dX, baseline.y()));
        }
        dX += face.advance[b];
    }
    if (ink.nCount == 0)
        return TRUE;
    const auto nLayer =
        static_cast<size_t>(m_order.Hold(CPieceOrder::Kind::Text, box, face.nIndex, baseline.y()));
    if (m_glyphs.size() <= nLayer)
        m_glyphs.resize(nLayer + 1);
    Glyphs& layer = m_glyphs[nLayer];
    ink.nFirst = static_cast<int>(layer.glyphs.size());
    m_held.push_back(ink);
    dX = baseline.x();
    for (unsigned char b : text) {
        if (b != ' ') {
            layer.glyphs.push_back(face.glyph[b]);
            layer.positions.push_back(QPointF(dX, baseline.y()));
        }
        dX += face.advance[b];
    }
    return TRUE;
}

void CPainterDC::DrawGlyphs(const Glyphs& layer, int nFace, const int* ids, int nCount) {
    const Held& first = m_held[static_cast<size_t>(ids[0])];
    const Held& last = m_held[static_cast<size_t>(ids[nCount - 1])];
    const SheetFontPtr& raw = m_faces[static_cast<size_t>(nFace)]->font;
    const int nSpan = last.nFirst + last.nCount - first.nFirst;
    int nGlyphs = 0;
    for (int i = 0; i < nCount; ++i)
        nGlyphs += m_held[static_cast<size_t>(ids[i])].nCount;
    if (nGlyphs == nSpan) {
        m_out.Glyphs(raw, layer.glyphs.constData() + first.nFirst, layer.positions.constData() + first.nFirst,
                     nSpan);
        return;
    }
    m_runGlyphs.clear();
    m_runPositions.clear();
    m_runGlyphs.reserve(nGlyphs);
    m_runPositions.reserve(nGlyphs);
    for (int i = 0; i < nCount; ++i) {
        const Held& held = m_held[static_cast<size_t>(ids[i])];
        for (int g = held.nFirst; g < held.nFirst + held.nCount; ++g) {
            m_runGlyphs.push_back(layer.glyphs[g]);
            m_runPositions.push_back(layer.positions[g]);
        }
    }
    m_out.Glyphs(raw, m_runGlyphs.constData(), m_runPositions.constData(), nGlyphs);
}

void CPainterDC::Flush() {
    m_order.Order(m_ordered, m_runs);
    int nLayer = -1;
    for (const CPieceOrder::Run& run : m_runs) {
        const int* ids = m_ordered.data() + run.nFirst;
        if (run.kind == CPieceOrder::Kind::Fill) {
            if (run.nLayer != nLayer)
                m_out.BeginFills();
            m_out.FillColour(static_cast<COLORREF>(run.nKey));
            // One rectangle a call: a reader adjusts the edges of a lone rectangle to its pixels,
            // but not those of several in one path.
            for (int i = 0; i < run.nCount; ++i)
                m_out.Fill(m_held[static_cast<size_t>(ids[i])].rect);
        } else {
            if (run.nLayer != nLayer)
                m_out.BeginTexts();
            // One run per line: a run's positions are written relative to each other, and a
            // reader that adds them up from line to line would drift.
            DrawGlyphs(m_glyphs[static_cast<size_t>(run.nLayer)], run.nKey, ids, run.nCount);
        }
        nLayer = run.nLayer;
    }
    m_order.Clear();
    m_held.clear();
    // Only layers with runs hold glyphs.
    const size_t nUsed = m_runs.empty() ? 0 : static_cast<size_t>(m_runs.back().nLayer) + 1;
    for (size_t l = 0; l < std::min(nUsed, m_glyphs.size()); ++l) {
        m_glyphs[l].glyphs.clear();
        m_glyphs[l].positions.clear();
    }
}

CSize CPainterDC::GetTextExtent(CWin1252View text) {
    bool bDirect = false;
    const double dWidth = Width(text, bDirect);
    const Face& face = CurrentFace();
    return CSize{ToLogicalX(dWidth), ToLogicalY(face.dAscent + face.dDescent)};
}
