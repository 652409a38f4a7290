#include "framework/DCPainter.h"

#include "framework/Text.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwipsPerInch = 1440.0;
} // namespace

CPainterDC::CPainterDC(QPainter& painter, QPaintDevice& target)
    : m_painter(painter), m_target(target), m_dDpiX(target.logicalDpiX() > 0 ? target.logicalDpiX() : 96),
      m_dDpiY(target.logicalDpiY() > 0 ? target.logicalDpiY() : 96), m_pSelected(&m_fontDefault),
      m_metrics(QFont()) {
    // A printer's stock font: sans serif of the default height (10 point in any mapping).
    m_fontDefault.CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    Select(m_fontDefault.Spec());
    m_painter.setPen(Qt::black);
    // TextOut fills its own cell; Qt's opaque mode would paint a second, differently sized box.
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

QString CPainterDC::ResolveFace(const std::string& faceName) {
    // Asking the font database is slow (fontconfig each time) and a sheet selects fonts often.
    static QHash<QString, QString> cache;
    QString face = FromAnsi(faceName);
    if (auto it = cache.constFind(face); it != cache.constEnd())
        return *it;
    QString resolved = face;
    if (!face.isEmpty() && !QFontDatabase::hasFamily(face)) {
        if (face.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
            resolved = QStringLiteral("Liberation Mono");
        else if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
            resolved = QStringLiteral("Liberation Sans");
        else if (face.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
            resolved = QStringLiteral("Liberation Serif");
    }
    cache.insert(face, resolved);
    return resolved;
}

QFont CPainterDC::MakeFont(const FontSpec& spec) const {
    QFont font(ResolveFace(spec.strFaceName));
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
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(spec.nWeight == 0 ? FW_NORMAL : spec.nWeight, 1, 1000)));
    font.setItalic(spec.bItalic);
    font.setUnderline(spec.bUnderline);
    font.setStrikeOut(spec.bStrikeOut);
    font.setKerning(false); // widths add up as on the original surface
    font.setHintingPreference(QFont::PreferNoHinting);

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
    m_font = MakeFont(spec);
    m_metrics = QFontMetricsF(m_font, &m_target);
    m_painter.setFont(m_font);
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
    CFont* pOld = m_pSelected;
    m_pSelected = pFont;
    Select(pFont->Spec());
    return pOld;
}

BOOL CPainterDC::GetTextMetrics(TEXTMETRIC* pMetrics) {
    if (!pMetrics)
        return FALSE;
    const QFontMetricsF& fm = m_metrics;
    *pMetrics = TEXTMETRIC{};
    pMetrics->tmAscent = ToLogicalY(fm.ascent());
    pMetrics->tmDescent = ToLogicalY(fm.descent());
    pMetrics->tmHeight = pMetrics->tmAscent + pMetrics->tmDescent;
    pMetrics->tmInternalLeading =
        std::max(0, pMetrics->tmHeight - ToLogicalY(m_font.pointSizeF() * m_dDpiY / 72.0));
    pMetrics->tmExternalLeading = std::max(0, ToLogicalY(fm.leading()));
    pMetrics->tmAveCharWidth = ToLogicalX(fm.averageCharWidth());
    return TRUE;
}

COLORREF CPainterDC::SetBkColor(COLORREF color) {
    COLORREF old = m_crBk;
    m_crBk = color;
    return old;
}

BOOL CPainterDC::TextOut(int x, int y, const std::string& text) {
    if (text.empty())
        return TRUE;
    const QString str = FromAnsi(text);
    const QFontMetricsF& fm = m_metrics;
    const QPointF topLeft(ToDeviceX(x), ToDeviceY(y));
    const QRectF cell(topLeft, QSizeF(fm.horizontalAdvance(str), fm.ascent() + fm.descent()));
    m_painter.fillRect(cell, QColor(GetRValue(m_crBk), GetGValue(m_crBk), GetBValue(m_crBk)));
    m_painter.setPen(Qt::black);
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), str);
    return TRUE;
}

CSize CPainterDC::GetTextExtent(const std::string& text) {
    const QFontMetricsF& fm = m_metrics;
    return CSize{ToLogicalX(fm.horizontalAdvance(FromAnsi(text))), ToLogicalY(fm.ascent() + fm.descent())};
}
