#pragma once
#include "print/SheetFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>

// The fonts as Qt's font database gives them: for painters (printers, the preview) and, where the
// system has no fontconfig, for the program's PDF pages too.
class CQtSheetFont : public CSheetFont {
public:
    // font as asked for, at its size on target.
    CQtSheetFont(const QFont& font, QPaintDevice& target);
    // A face Qt's layout chose for a text.
    explicit CQtSheetFont(const QRawFont& raw);

    bool IsValid() const override;
    double PixelSize() const override { return m_raw.pixelSize(); }
    double PointSize() const override { return m_dPoints; }
    double Ascent() const override { return m_dAscent; }
    double Descent() const override { return m_dDescent; }
    double Leading() const override { return m_dLeading; }
    double AverageCharWidth() const override { return m_dAverage; }
    quint32 GlyphOf(char32_t c) const override;
    double Advance(quint32 glyph) const override;
    QRectF InkBox(quint32 glyph) const override;
    QByteArray Table(const char* tag) const override { return m_raw.fontTable(tag); }
    QString Family() const override { return m_raw.familyName(); }
    QString Style() const override { return m_raw.styleName(); }
    int Weight() const override { return m_raw.weight(); }
    bool Italic() const override { return m_raw.style() != QFont::StyleNormal; }
    double Stretch() const override;
    bool Same(const CSheetFont& other) const override;
    const QRawFont& Raw() const { return m_raw; }
    const QFont* QtFont() const override { return m_bHasFont ? &m_font : nullptr; }
    double QtTextWidth(const QString& text) const override;
    bool LayOutInQt(const QString& text, const DeviceMetrics& target, QtLaidOutText& out) const override;
    bool Measures() const override;
    int AskedStretch() const override;
    bool IsStandIn() const override;

private:
    QFont m_font;
    bool m_bHasFont = false;
    QRawFont m_raw;
    std::unique_ptr<QFontMetricsF> m_pMetrics;
    double m_dPoints = 0;
    double m_dAscent = 0, m_dDescent = 0, m_dLeading = 0, m_dAverage = 0;
    mutable double m_dStretch = 0; // 0 until asked
};

class CQtFaceSource : public CFaceSource {
public:
    SheetFontPtr Font(const FontSpec& spec, double dPoints, bool bCellHeight,
                      const DeviceMetrics& target) override;
    QString NoUsableFontText() override;
};
// The one source of Qt's fonts.
CQtFaceSource& QtFaceSource();

// The Qt font for a CreateFont request; faces that are missing fall back to their metric-compatible
// free twins, and without those to the system's face of their kind.
QFont MakeQtFont(const FontSpec& spec, double dPoints, bool bCellHeight, QPaintDevice& target);
QString ResolveQtFace(CWin1252View faceName);
// Qt's device for metrics: the painter's own, else one of the numbers alone.
QPaintDevice& QtDeviceOf(const DeviceMetrics& metrics);
// The metrics of a device a painter draws on.
DeviceMetrics MetricsOf(QPaintDevice& device);
