/*
 * Turns font requests into Qt fonts and measures and lays out text with them. A request goes
 * through MakeQtFont, which settles the family with ResolveQtFace and then weight, stretch and
 * size; CQtFaceSource::Font wraps the result in a CQtSheetFont bound to the device that QtDeviceOf
 * gives for the target. That object answers glyph, width and table questions from its raw font,
 * and needs the QFont it was built from only for Qt's own layout. Resolved faces and number-only
 * devices stay in static caches until the program ends.
 */
#include "paint/QtFaces.h"

#include "base/Text.h"
#include "print/FontLog.h"
#include "print/FontSubset.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace {
QFont::StyleHint HintOf(FaceKind kind) {
    switch (kind) {
    case FaceKind::Monospace:
        return QFont::Monospace;
    case FaceKind::SansSerif:
        return QFont::SansSerif;
    case FaceKind::Serif:
        return QFont::Serif;
    }
    return QFont::AnyStyle;
}

// QFontInfo names the family Qt really matched, not the one asked for, so the result can be
// compared with other family names and stretched to fit later.
QString SystemFace(const KnownFace& known) {
    QFont probe(QString::fromLatin1(known.generic));
    probe.setStyleHint(HintOf(known.kind));
    return QFontInfo(probe).family();
}

// A device of the numbers alone, for fonts measured where no painter draws (the program's own PDF
// pages at their resolution). Draws nothing.
class CMetricsDevice : public QPaintDevice {
public:
    explicit CMetricsDevice(const DeviceMetrics& metrics) : m_metrics(metrics) {}
    // Without an engine no painter can begin here; font metrics need only the numbers from
    // metric().
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_metrics.nWidth;
        case PdmHeight:
            return m_metrics.nHeight;
        case PdmWidthMM:
            return static_cast<int>(std::lround(m_metrics.dWidthMM));
        case PdmHeightMM:
            return static_cast<int>(std::lround(m_metrics.dHeightMM));
        case PdmNumColors:
            // 32 bits a pixel give more colours than an int can count, so the largest int stands
            // for them.
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            // Qt takes whole dots per inch here, so 95.6 is reported as 96. Logical and physical
            // resolution are the same number.
            return static_cast<int>(std::lround(m_metrics.dDpiX));
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return static_cast<int>(std::lround(m_metrics.dDpiY));
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this value by the same scale, which gives a pixel ratio of exactly 1.
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // A copy, so the cached device does not depend on the caller's metrics. Its pDevice is null,
    // because QtDeviceOf builds a device only for metrics without one.
    DeviceMetrics m_metrics;
};
} // namespace

QPaintDevice& QtDeviceOf(const DeviceMetrics& metrics) {
    if (metrics.pDevice)
        return *metrics.pDevice;
    // Fonts keep the device they were made for; a sheet is laid out for few.
    static std::mutex mutex;
    // The six numbers are the whole key, so equal metrics share one device. Entries are never
    // erased and sit behind pointers, so a returned reference stays good after the lock is
    // released and while the map grows.
    static std::map<std::tuple<double, double, int, int, double, double>, std::unique_ptr<CMetricsDevice>>
        devices;
    std::lock_guard lock(mutex);
    // The first request for a key inserts an empty pointer, which the next step fills.
    auto& device = devices[{metrics.dDpiX, metrics.dDpiY, metrics.nWidth, metrics.nHeight, metrics.dWidthMM,
                            metrics.dHeightMM}];
    if (!device)
        device = std::make_unique<CMetricsDevice>(metrics);
    return *device;
}

// A resolution the device cannot give becomes 96. The result points back to the device, so
// QtDeviceOf returns that very device, and the metrics must not be used after it is gone.
DeviceMetrics MetricsOf(QPaintDevice& device) {
    DeviceMetrics metrics;
    metrics.dDpiX = device.logicalDpiX() > 0 ? device.logicalDpiX() : 96;
    metrics.dDpiY = device.logicalDpiY() > 0 ? device.logicalDpiY() : 96;
    metrics.nWidth = device.width();
    metrics.nHeight = device.height();
    metrics.dWidthMM = device.widthMM();
    metrics.dHeightMM = device.heightMM();
    metrics.pDevice = &device;
    return metrics;
}

// Tries the face itself, then its twin, then the system's face of the same kind. An empty name or
// an unknown face comes back unchanged, leaving the choice to Qt.
QString ResolveQtFace(CWin1252View faceName) {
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
            if (!QFontDatabase::hasFamily(resolved)) {
                resolved = SystemFace(*known);
                qCInfo(lcFonts,
                       "face \"%s\" and its twin \"%s\" are not installed; using the system's %s face \"%s\"",
                       qUtf8Printable(face), known->twin, known->generic, qUtf8Printable(resolved));
            } else {
                qCInfo(lcFonts, "face \"%s\" is not installed; using its twin \"%s\"", qUtf8Printable(face),
                       known->twin);
            }
        } else {
            qCInfo(lcFonts, "face \"%s\" is not installed; the system picks one by the font's hints",
                   qUtf8Printable(face));
        }
    }
    // Misses are kept too, so each face is logged once, and a font installed while the program
    // runs is not noticed for a name already asked for.
    cache.insert(face, resolved);
    return resolved;
}

// dPoints is the character height, or the height of the whole cell when bCellHeight is set.
QFont MakeQtFont(const FontSpec& spec, double dPoints, bool bCellHeight, QPaintDevice& target) {
    QFont font(ResolveQtFace(spec.strFaceName));
    const KnownFace* known = FindKnownFace(FromAnsi(spec.strFaceName));
    if (known) {
        font.setStyleHint(HintOf(known->kind));
    } else {
        // The upper four bits carry the Windows font family, the lower ones the pitch, which is
        // masked away here. Other families keep Qt's default hint.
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
    // Weight 0 means "don't care" to Windows and becomes normal. Qt 6 accepts 1 to 1000, so 1200
    // would be set as 1000.
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(spec.nWeight == 0 ? FW_NORMAL : spec.nWeight, 1, 1000)));
    font.setItalic(spec.bItalic);
    font.setUnderline(spec.bUnderline);
    font.setStrikeOut(spec.bStrikeOut);
    font.setKerning(false); // widths add up as on the original surface
    font.setHintingPreference(QFont::PreferNoHinting);
    if (known) {
        // Only a substitute that is neither the requested face nor its twin is stretched; those
        // two already have the expected widths.
        const QString family = font.family();
        if (family.compare(FromAnsi(spec.strFaceName), Qt::CaseInsensitive) != 0 &&
            family.compare(QLatin1String(known->twin), Qt::CaseInsensitive) != 0) {
            QFont probe(font);
            probe.setPixelSize(1000);
            // At 1000 pixels to the em, dividing by 1000 gives the sample's width in ems: 5200
            // pixels are 5.2. The large size keeps rounding small.
            const double dEm = QFontMetricsF(probe).horizontalAdvance(FromAnsi(SampleText())) / 1000.0;
            if (const int nStretch = StretchToTwin(*known, dEm); nStretch != 100)
                font.setStretch(nStretch);
        }
    }
    if (bCellHeight) {
        // A positive height is the whole cell: scale the character height to fit.
        QFont probe(font);
        probe.setPointSizeF(100);
        QFontMetricsF fm(probe, &target);
        const double dDpiY = target.logicalDpiY() > 0 ? target.logicalDpiY() : 96;
        // Cell height grows in proportion to point size, so one probe is enough. If the 100 point
        // probe has a cell of 150 pixels at 96 dpi, that is 112.5 points, and a requested cell of
        // 9 points needs a font of 9 * 100 / 112.5 = 8 points.
        const double dCellPoints = (fm.ascent() + fm.descent()) * 72.0 / dDpiY;
        if (dCellPoints > 0)
            dPoints = dPoints * 100.0 / dCellPoints;
    }
    // Qt refuses point sizes of zero or less, so tiny and zero heights end at 0.1.
    font.setPointSizeF(std::max(dPoints, 0.1));
    return font;
}

// Members are initialised in the order the class declares them, so m_pMetrics must stay declared
// ahead of the ascent, descent, leading and average width read from it.
CQtSheetFont::CQtSheetFont(const QFont& font, QPaintDevice& target)
    : m_font(font), m_bHasFont(true),
      // The font as the painter would resolve it for the target: the same face at the same size.
      m_raw(QRawFont::fromFont(QFont(font, &target))),
      m_pMetrics(std::make_unique<QFontMetricsF>(font, &target)), m_dPoints(font.pointSizeF()),
      m_dAscent(m_pMetrics->ascent()), m_dDescent(m_pMetrics->descent()), m_dLeading(m_pMetrics->leading()),
      m_dAverage(m_pMetrics->averageCharWidth()) {}

// There is no QFont and no QFontMetricsF here: PointSize() stays 0, QtTextWidth() gives 0 and
// LayOutInQt() declines.
CQtSheetFont::CQtSheetFont(const QRawFont& raw)
    : m_raw(raw), m_dAscent(raw.ascent()), m_dDescent(raw.descent()), m_dLeading(raw.leading()),
      m_dAverage(raw.averageCharWidth()) {}

// Stricter than Measures(): the font's tables must also be readable and hold at least one glyph.
bool CQtSheetFont::IsValid() const {
    FontFacts facts;
    return m_raw.isValid() &&
           ReadFontFacts([this](const char* tag) { return m_raw.fontTable(tag); }, facts) &&
           facts.nGlyphs > 0;
}

// Returns 0, the index of the missing glyph, when the face is invalid or has nothing for c.
quint32 CQtSheetFont::GlyphOf(char32_t c) const {
    if (!m_raw.isValid())
        return 0;
    QChar chars[2];
    int nChars = 1;
    // Qt's strings are UTF-16, so a character above U+FFFF goes in as two units: U+1F600 becomes
    // D83D DE00.
    if (QChar::requiresSurrogates(c)) {
        chars[0] = QChar(QChar::highSurrogate(c));
        chars[1] = QChar(QChar::lowSurrogate(c));
        nChars = 2;
    } else {
        chars[0] = QChar(static_cast<char16_t>(c));
    }
    quint32 glyphs[2] = {0, 0};
    // On entry the room in the array, on return the number of glyphs written.
    int nGlyphs = 2;
    if (!m_raw.glyphIndexesForChars(chars, nChars, glyphs, &nGlyphs) || nGlyphs < 1)
        return 0;
    return glyphs[0];
}

double CQtSheetFont::Advance(quint32 glyph) const {
    QPointF advance;
    m_raw.advancesForGlyphIndexes(&glyph, &advance, 1);
    return advance.x();
}

QRectF CQtSheetFont::InkBox(quint32 glyph) const {
    return m_raw.boundingRect(glyph);
}

double CQtSheetFont::Stretch() const {
    // How much wider than its own outlines Qt draws the face: one asked for at another width than
    // any file offers is stretched by the engine, and its advances include that, its outlines not.
    if (m_dStretch != 0)
        return m_dStretch;
    // Stored before anything can fail, so a face without readable tables answers 1 and is not
    // examined again.
    m_dStretch = 1;
    FontFacts facts;
    if (!ReadFontFacts([this](const char* tag) { return m_raw.fontTable(tag); }, facts) ||
        facts.nUnitsPerEm <= 0)
        return m_dStretch;
    // The first of these characters with one real glyph and a positive advance in the tables
    // decides; the rest are only fallbacks.
    for (QChar c : QStringLiteral("Mn0a")) {
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(c));
        if (glyphs.size() != 1 || glyphs[0] == 0)
            continue;
        const int nAdvance = FontAdvance([this](const char* tag) { return m_raw.fontTable(tag); }, glyphs[0]);
        if (nAdvance <= 0)
            continue;
        const QList<QPointF> advance = m_raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        // The unstretched width in pixels: 1000 units at 2000 to the em and 20 pixels give 10. If
        // Qt reports 8, the stretch is 0.8.
        const double dOwn = nAdvance * m_raw.pixelSize() / facts.nUnitsPerEm;
        // Rounding to hundredths turns a small difference such as 1.003 into exactly 1.
        const double dStretch = std::round(advance[0].x() / dOwn * 100.0) / 100.0;
        // A ratio outside 0.2 to 5 is not believed and counts as unstretched.
        m_dStretch = dStretch > 0.2 && dStretch < 5 && dStretch != 1 ? dStretch : 1.0;
        break;
    }
    return m_dStretch;
}

// Compares the resolved raw fonts, not the requests, so underline and strike-out, kept in m_font,
// play no part. A font of another class is never the same.
bool CQtSheetFont::Same(const CSheetFont& other) const {
    const auto* pQt = dynamic_cast<const CQtSheetFont*>(&other);
    return pQt && pQt->m_raw == m_raw;
}

bool CQtSheetFont::Measures() const {
    return m_raw.isValid();
}

// The percentage requested in the QFont, whereas Stretch() measures what the engine did.
int CQtSheetFont::AskedStretch() const {
    return m_bHasFont ? m_font.stretch() : CSheetFont::AskedStretch();
}

bool CQtSheetFont::IsStandIn() const {
    // Qt's stand-in of boxes has neither tables nor a style, and no family to ask for: Qt 6.4
    // dereferences its empty list of families.
    return (m_bHasFont || m_raw.isValid()) &&
           (!m_raw.isValid() || (m_raw.fontTable("head").isEmpty() && m_raw.styleName().isEmpty()));
}

// False means there is no QFont to lay out with. True with out.bLine left untouched means Qt
// produced no line.
bool CQtSheetFont::LayOutInQt(const QString& text, const DeviceMetrics& target, QtLaidOutText& out) const {
    if (!m_bHasFont)
        return false;
    QPaintDevice& device = QtDeviceOf(target);
    const QFont deviceFont(m_font, &device);
    QTextLayout layout(text, deviceFont, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return true;
    }
    // Far wider than a sheet's text, so the width sets no limit; the text's real width is read
    // from naturalTextWidth().
    line.setLineWidth(1e9);
    layout.endLayout();
    out.bLine = true;
    out.dAscent = line.ascent();
    out.dWidth = line.naturalTextWidth();
    // Qt starts a new run where it switches to a fallback face, so each piece carries its own
    // font.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        QtLaidOutText::Run& piece = out.runs.emplace_back();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        piece.glyphs.assign(glyphs.begin(), glyphs.end());
        piece.positions.assign(positions.begin(), positions.end());
        const QRawFont raw = run.rawFont();
        piece.font = std::make_shared<CQtSheetFont>(raw);
        // Pairs glyphs with characters by asking the run's font about the whole text, so pairs can
        // also appear for characters drawn by another run.
        for (const QChar c : text) {
            quint32 g = 0;
            int n = 1;
            // Surrogate halves, characters this face lacks and glyph numbers beyond 16 bits get no
            // pair.
            if (c.isSurrogate() || !raw.glyphIndexesForChars(&c, 1, &g, &n) || n != 1 || g == 0 || g > 0xFFFF)
                continue;
            piece.chars.emplace_back(g, c.unicode());
        }
    }
    out.bUnderline = m_font.underline();
    out.bStrikeOut = m_font.strikeOut();
    if (out.bUnderline || out.bStrikeOut) {
        const QFontMetricsF metrics(deviceFont);
        out.dLineThickness = std::max(metrics.lineWidth(), 1.0);
        out.dUnderlinePos = metrics.underlinePos();
        out.dStrikeOutPos = metrics.strikeOutPos();
    }
    return true;
}

double CQtSheetFont::QtTextWidth(const QString& text) const {
    return m_pMetrics ? m_pMetrics->horizontalAdvance(text) : 0;
}

SheetFontPtr CQtFaceSource::Font(const FontSpec& spec, double dPoints, bool bCellHeight,
                                 const DeviceMetrics& target) {
    QPaintDevice& device = QtDeviceOf(target);
    // The same device serves both steps: the cell height is converted at its resolution and the
    // metrics are then taken at it.
    return std::make_shared<CQtSheetFont>(MakeQtFont(spec, dPoints, bCellHeight, device), device);
}

// An empty result means text can be printed. The checks go from any family at all, to a family
// behind the sheet's face, to a real glyph for "A".
QString CQtFaceSource::NoUsableFontText() {
    bool bUsable = !QFontDatabase::families().isEmpty();
    if (bUsable) {
        // The sheet's own sans serif, which the pages load anyway, rather than a face of its own.
        const QFont font(ResolveQtFace("Arial"));
        // Without any face Qt draws boxes from a stand-in that names no family.
        const QRawFont raw = QFontInfo(font).family().isEmpty() ? QRawFont() : QRawFont::fromFont(font);
        const QList<quint32> glyphs =
            raw.isValid() ? raw.glyphIndexesForString(QStringLiteral("A")) : QList<quint32>();
        // Glyph 0 is the box drawn for a missing character, so a face giving it for "A" does not
        // count.
        bUsable = !glyphs.isEmpty() && glyphs.first() != 0;
    }
    if (bUsable)
        return {};
    return QStringLiteral("Es ist keine Schrift verfügbar, mit der die Auswertung gedruckt werden könnte; "
                          "statt der Buchstaben stünden nur Kästchen auf dem Blatt.\n"
                          "Installiere eine Schrift (zum Beispiel %1) oder starte ohne "
                          "„-platform minimal“.")
        .arg(FontToInstall());
}

CQtFaceSource& QtFaceSource() {
    static CQtFaceSource source;
    return source;
}
