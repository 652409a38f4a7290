#include "paint/QtPainter.h"

#include "paint/QtFaces.h"

#include <QBrush>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <utility>
#include <vector>

namespace {
// The pieces as painter calls. Fills go without the pen and brush that QPainter's fillRect sets
// and puts back around every rectangle, where the engine takes fills of its own.
class CPainterOutput : public CPageOutput {
public:
    explicit CPainterOutput(QPainter& painter) : m_painter(painter) {
        m_painter.setPen(Qt::black);
        // TextOut fills its own cell; Qt's opaque mode would paint a second, differently sized box.
        m_painter.setBackgroundMode(Qt::TransparentMode);
    }

    void BeginFills() override {
        const QPaintEngine* pEngine = m_painter.paintEngine();
        m_bOwnFills = pEngine && pEngine->isExtended();
        if (!m_bOwnFills)
            m_painter.setPen(Qt::NoPen);
    }
    void FillColour(COLORREF color) override {
        m_brush = BrushOf(color);
        if (!m_bOwnFills)
            m_painter.setBrush(m_brush);
    }
    void Fill(const QRectF& rect) override {
        if (m_bOwnFills)
            m_painter.fillRect(rect, m_brush.color());
        else
            m_painter.drawRect(rect);
    }
    void BeginTexts() override {
        m_painter.setPen(Qt::black);
        // The brush would only be written out again for nothing when the device turns to writing.
        m_painter.setBrush(Qt::NoBrush);
    }
    void Glyphs(const SheetFontPtr& font, const quint32* glyphs, const QPointF* positions,
                int nCount) override {
        QGlyphRun run;
        run.setRawFont(RawOf(*font));
        run.setRawData(glyphs, positions, nCount);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
    void LaidOutText(const QRectF& cell, COLORREF background, const CSheetFont& font, const QPointF& baseline,
                     const QString& text) override {
        m_painter.fillRect(cell, QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
        if (!font.QtFont())
            return;
        m_painter.setPen(Qt::black);
        m_painter.setFont(*font.QtFont());
        m_painter.drawText(baseline, text);
    }

private:
    // A painter draws the fonts of Qt's database, which the painter's surface takes.
    static const QRawFont& RawOf(const CSheetFont& font) {
        static const QRawFont none;
        const auto* pQt = dynamic_cast<const CQtSheetFont*>(&font);
        return pQt ? pQt->Raw() : none;
    }

    const QBrush& BrushOf(COLORREF color) {
        for (const auto& [crKey, brush] : m_brushes)
            if (crKey == color)
                return brush;
        if (m_brushes.size() >= 64)
            m_brushes.clear();
        m_brushes.emplace_back(color, QBrush(QColor(GetRValue(color), GetGValue(color), GetBValue(color))));
        return m_brushes.back().second;
    }

    QPainter& m_painter;
    bool m_bOwnFills = false;
    QBrush m_brush; // the fill colour's, held by value: the cache below may let go of its own
    std::vector<std::pair<COLORREF, QBrush>> m_brushes;
};
} // namespace

CQtPainterDC::CQtPainterDC(QPainter& painter, QPaintDevice& target)
    : CPainterDC(std::make_unique<CPainterOutput>(painter), MetricsOf(target), QtFaceSource()) {}

CQtPainterDC::CQtPainterDC(CPageOutput& output, QPaintDevice& target)
    : CPainterDC(output, MetricsOf(target), QtFaceSource()) {}

QFont CQtPainterDC::MakeFont(const FontSpec& spec) const {
    bool bCellHeight = false;
    const double dPoints = PointsOf(spec, bCellHeight);
    return MakeQtFont(spec, dPoints, bCellHeight, *Target().pDevice); // MetricsOf keeps the device
}

QString CQtPainterDC::ResolveFace(CWin1252View faceName) {
    return ResolveQtFace(faceName);
}

bool DrawPrintPages(CPrintHost& host, CPrintInfo& info, QPainter& painter, QPagedPaintDevice& device) {
    CQtPainterDC dc(painter, device);
    return DrawPrintRun(host, info, dc, [&device] { return device.newPage(); });
}

QString NoUsableFontText() {
    return QtFaceSource().NoUsableFontText();
}

QPageLayout SheetPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                       QPageLayout::Millimeter);
}

PaperLayout PaperOf(const QPageLayout& layout) {
    PaperLayout paper;
    paper.full = layout.fullRectPoints();
    paper.paint = layout.paintRectPoints();
    paper.paintMM = layout.paintRect(QPageLayout::Millimeter).size();
    return paper;
}
