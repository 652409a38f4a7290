#include "framework/DCPainter.h"

#include "framework/Text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double kTwipsPerInch = 1440.0;

// The faces a sheet asks for, their metric-compatible free twins, and the kind of face the
// system should offer when the twin is missing too. A face of the system is narrowed or widened
// to the twin's width on a sample text, so that lines laid out for the original still fit.
struct KnownFace {
    const char* face;
    const char* twin;
    QFont::StyleHint kind;
    const char* generic;  // fontconfig's name for the system's face of this kind
    double dTwinSampleEm; // width of kSample in the twin
};
constexpr KnownFace kKnownFaces[] = {
    {"Courier New", "Liberation Mono", QFont::Monospace, "monospace", 64.21},
    {"Arial", "Liberation Sans", QFont::SansSerif, "sans-serif", 51.3076},
    {"Times New Roman", "Liberation Serif", QFont::Serif, "serif", 46.7677},
};
constexpr char kSample[] =
    "Auswertung von (bei falscher Antwort ist die L\xF6sung RECHTS daneben angegeben) Datum: "
    "Zeit: Seite 0123456789";

const KnownFace* FindKnownFace(const QString& face) {
    for (const KnownFace& known : kKnownFaces)
        if (face.compare(QLatin1String(known.face), Qt::CaseInsensitive) == 0)
            return &known;
    return nullptr;
}

QString SystemFace(const KnownFace& known) {
    QFont probe(QString::fromLatin1(known.generic));
    probe.setStyleHint(known.kind);
    return QFontInfo(probe).family();
}
} // namespace

// One selected font on the target: its Qt font and metrics, and the glyph and advance of every
// byte, looked up once so that drawing a text needs no shaping.
struct CPainterDC::Face {
    Face(const FontSpec& s, int nMode, const QFont& f, QPaintDevice& target)
        : spec(s), nMapMode(nMode), font(f), metrics(f, &target) {}

    FontSpec spec;
    int nMapMode;
    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
    std::array<quint32, 256> glyph{};
    std::array<double, 256> advance{}; // measured when the byte is first drawn
    std::array<QRectF, 256> ink{};     // around the glyph's outline, from the origin on the baseline
    std::array<bool, 256> measured{};
    // The byte draws as its own glyph: printable and in the font itself. Texts with other bytes
    // (controls, a soft hyphen, characters from a fallback font) go through Qt's layout.
    std::array<bool, 256> direct{};
    double dAscent = 0;
    double dDescent = 0;
};

CPainterDC::CPainterDC(QPainter& painter, QPaintDevice& target)
    : m_painter(painter), m_target(target), m_dDpiX(target.logicalDpiX() > 0 ? target.logicalDpiX() : 96),
      m_dDpiY(target.logicalDpiY() > 0 ? target.logicalDpiY() : 96), m_pSelected(&m_fontDefault) {
    // A printer's stock font: sans serif of the default height (10 point in any mapping).
    m_fontDefault.CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    Select(m_fontDefault.Spec());
    m_painter.setPen(Qt::black);
    // TextOut fills its own cell; Qt's opaque mode would paint a second, differently sized box.
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

CPainterDC::~CPainterDC() {
    Flush();
}

QString CPainterDC::ResolveFace(const std::string& faceName) {
    // Asking the font database is slow (fontconfig each time) and a sheet selects fonts often.
    static QHash<QString, QString> cache;
    QString face = FromAnsi(faceName);
    if (auto it = cache.constFind(face); it != cache.constEnd())
        return *it;
    QString resolved = face;
    if (!face.isEmpty() && !QFontDatabase::hasFamily(face)) {
        if (const KnownFace* known = FindKnownFace(face)) {
            resolved = QString::fromLatin1(known->twin);
            // Without the twin, fontconfig would pick by the pitch bits, and a sheet's sans serif
            // asks for a fixed pitch: a typewriter face too wide for the header.
            if (!QFontDatabase::hasFamily(resolved))
                resolved = SystemFace(*known);
        }
    }
    cache.insert(face, resolved);
    return resolved;
}

QFont CPainterDC::MakeFont(const FontSpec& spec) const {
    QFont font(ResolveFace(spec.strFaceName));
    if (const KnownFace* known = FindKnownFace(FromAnsi(spec.strFaceName))) {
        font.setStyleHint(known->kind);
    } else {
        switch (spec.nPitchAndFamily & 0xF0) {
        case FF_MODERN:
            font.setStyleHint(QFont::TypeWriter);
            break;
        case FF_SWISS:
            font.setStyleHint(QFont::SansSerif);
            break;
        default:
            break;
        }
    }
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(spec.nWeight == 0 ? FW_NORMAL : spec.nWeight, 1, 1000)));
    font.setItalic(spec.bItalic);
    font.setUnderline(spec.bUnderline);
    font.setStrikeOut(spec.bStrikeOut);
    font.setKerning(false); // widths add up as on the original surface
    font.setHintingPreference(QFont::PreferNoHinting);
    if (const KnownFace* known = FindKnownFace(FromAnsi(spec.strFaceName))) {
        const QString family = font.family();
        if (family.compare(FromAnsi(spec.strFaceName), Qt::CaseInsensitive) != 0 &&
            family.compare(QLatin1String(known->twin), Qt::CaseInsensitive) != 0) {
            QFont probe(font);
            probe.setPixelSize(1000);
            const double dEm = QFontMetricsF(probe).horizontalAdvance(FromAnsi(kSample)) / 1000.0;
            const int nStretch =
                dEm > 0 ? static_cast<int>(std::lround(100.0 * known->dTwinSampleEm / dEm)) : 100;
            if (nStretch != 100)
                font.setStretch(std::clamp(nStretch, 50, 200));
        }
    }

    // Heights are in logical units; a point is 20 twips.
    const double dUnitsPerPoint = m_nMapMode == MM_TWIPS ? 20.0 : m_dDpiY / 72.0;
    double dHeight = std::abs(spec.nHeight);
    if (dHeight == 0)
        dHeight = 200 * (m_nMapMode == MM_TWIPS ? 1.0 : m_dDpiY / kTwipsPerInch);
    double dPoints = dHeight / dUnitsPerPoint;
    if (spec.nHeight > 0) {
        // A positive height is the whole cell: scale the character height to fit.
        QFont probe(font);
        probe.setPointSizeF(100);
        QFontMetricsF fm(probe, &m_target);
        const double dCellPoints = (fm.ascent() + fm.descent()) * 72.0 / m_dDpiY;
        if (dCellPoints > 0)
            dPoints = dPoints * 100.0 / dCellPoints;
    }
    font.setPointSizeF(std::max(dPoints, 0.1));
    return font;
}

void CPainterDC::Select(const FontSpec& spec) {
    for (const auto& face : m_faces)
        if (face->nMapMode == m_nMapMode && face->spec == spec) {
            m_pFace = face.get();
            return;
        }

    auto face = std::make_unique<Face>(spec, m_nMapMode, MakeFont(spec), m_target);
    face->dAscent = face->metrics.ascent();
    face->dDescent = face->metrics.descent();
    // The font as the painter would resolve it for the target: the same face at the same size.
    face->raw = QRawFont::fromFont(QFont(face->font, &m_target));
    // Underline, strike-out and a stretched face are drawn by Qt's layout only.
    const int nStretch = face->font.stretch();
    if (face->raw.isValid() && !spec.bUnderline && !spec.bStrikeOut &&
        (nStretch == 0 || nStretch == QFont::Unstretched)) {
        std::array<char, 256> bytes;
        for (int b = 0; b < 256; ++b)
            bytes[static_cast<size_t>(b)] = static_cast<char>(b);
        const QString chars = FromAnsi(std::string_view(bytes.data(), bytes.size()));
        int nGlyphs = 256;
        if (face->raw.glyphIndexesForChars(chars.constData(), 256, face->glyph.data(), &nGlyphs) &&
            nGlyphs == 256) {
            for (size_t b = 0; b < 256; ++b) {
                const QChar c = chars.at(static_cast<qsizetype>(b));
                const QChar::Category category = c.category();
                face->direct[b] = face->glyph[b] != 0 && category != QChar::Other_Control &&
                                  category != QChar::Other_Format && !c.isSurrogate();
            }
        }
    }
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
        Select(m_pSelected->Spec());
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
    const Face& face = *m_pFace;
    *pMetrics = TEXTMETRIC{};
    pMetrics->tmAscent = ToLogicalY(face.dAscent);
    pMetrics->tmDescent = ToLogicalY(face.dDescent);
    pMetrics->tmHeight = pMetrics->tmAscent + pMetrics->tmDescent;
    pMetrics->tmInternalLeading =
        std::max(0, pMetrics->tmHeight - ToLogicalY(face.font.pointSizeF() * m_dDpiY / 72.0));
    pMetrics->tmExternalLeading = std::max(0, ToLogicalY(face.metrics.leading()));
    pMetrics->tmAveCharWidth = ToLogicalX(face.metrics.averageCharWidth());
    return TRUE;
}

COLORREF CPainterDC::SetBkColor(COLORREF color) {
    COLORREF old = m_crBk;
    m_crBk = color;
    return old;
}

double CPainterDC::Width(const std::string& text, bool& bDirect) {
    Face& face = *m_pFace;
    double dWidth = 0;
    for (unsigned char b : text) {
        if (!face.direct[b]) {
            bDirect = false;
            return face.metrics.horizontalAdvance(FromAnsi(text));
        }
        if (!face.measured[b]) {
            QPointF advance;
            face.raw.advancesForGlyphIndexes(&face.glyph[b], &advance, 1);
            face.advance[b] = advance.x();
            // A screen pixel more on each side for the edge that smoothing adds in a viewer.
            const QRectF box = face.raw.boundingRect(face.glyph[b]);
            const double dMargin = std::max(1.0, m_dDpiX / 96.0);
            face.ink[b] = box.isEmpty() ? QRectF() : box.adjusted(-dMargin, -dMargin, dMargin, dMargin);
            face.measured[b] = true;
        }
        dWidth += face.advance[b];
    }
    bDirect = true;
    return dWidth;
}

BOOL CPainterDC::TextOut(int x, int y, const std::string& text) {
    if (text.empty())
        return TRUE;
    Face& face = *m_pFace;
    bool bDirect = false;
    const double dWidth = Width(text, bDirect);
    const QPointF topLeft(ToDeviceX(x), ToDeviceY(y));
    const QPointF baseline(topLeft.x(), topLeft.y() + face.dAscent);
    const QRectF cell(topLeft, QSizeF(dWidth, face.dAscent + face.dDescent));
    // The background goes under the held texts only where it does not touch their ink.
    if (m_pendingInk.intersects(cell))
        Flush();
    m_painter.fillRect(cell, QColor(GetRValue(m_crBk), GetGValue(m_crBk), GetBValue(m_crBk)));
    if (!bDirect) {
        Flush();
        m_painter.setPen(Qt::black);
        m_painter.setFont(face.font);
        m_painter.drawText(baseline, FromAnsi(text));
        return TRUE;
    }
    // One run per line: the ink of held texts is kept as one box, and a run's positions are
    // written relative to each other, so a long run would drift in the PDF.
    if (m_pPendingFace != &face ||
        (!m_pendingPositions.isEmpty() && m_pendingPositions.back().y() != baseline.y()))
        Flush();
    m_pPendingFace = &face;
    double dX = baseline.x();
    for (unsigned char b : text) {
        // A blank has no ink, and the reader of the PDF finds the gap without it.
        if (b != ' ') {
            m_pendingGlyphs.push_back(face.glyph[b]);
            m_pendingPositions.push_back(QPointF(dX, baseline.y()));
            if (!face.ink[b].isNull())
                m_pendingInk |= face.ink[b].translated(dX, baseline.y());
        }
        dX += face.advance[b];
    }
    return TRUE;
}

void CPainterDC::Flush() {
    if (!m_pendingGlyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(m_pPendingFace->raw);
        run.setGlyphIndexes(m_pendingGlyphs);
        run.setPositions(m_pendingPositions);
        m_painter.setPen(Qt::black);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        m_pendingGlyphs.clear();
        m_pendingPositions.clear();
    }
    m_pendingInk = QRectF();
    m_pPendingFace = nullptr;
}

CSize CPainterDC::GetTextExtent(const std::string& text) {
    bool bDirect = false;
    const double dWidth = Width(text, bDirect);
    return CSize{ToLogicalX(dWidth), ToLogicalY(m_pFace->dAscent + m_pFace->dDescent)};
}
