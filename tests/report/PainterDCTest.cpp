// The QPainter surface: twips mapping, font heights and fallbacks, metrics from the device, and
// the opaque background of a text.
#include "base/Clock.h"
#include "base/Text.h"
#include "core/Evaluate.h"
#include "paint/QtPainter.h"
#include "print/DCPainter.h"
#include "report/Report.h"
#include "tests/support/Win1252Bytes.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr int kDpi = 288; // 5 twips a pixel

QImage Page() {
    QImage image(8 * kDpi, 11 * kDpi, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}

void CreateCellFont(CFont& font) {
    font.CreateFont(-220, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_MODERN, "Courier New");
}

// The bounding box of pixels of one colour.
QRect Box(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PainterDC, MissingFacesFallBackToTheirMetricTwins) {
    for (const char* face : {"Courier New", "Arial"}) {
        QString resolved = CQtPainterDC::ResolveFace(W(face));
        EXPECT_TRUE(QFontDatabase::hasFamily(resolved)) << face << " -> " << resolved.toStdString();
        if (!QFontDatabase::hasFamily(QString::fromLatin1(face))) {
            EXPECT_EQ(resolved.toStdString(),
                      std::string(face) == "Arial" ? "Liberation Sans" : "Liberation Mono");
        }
    }
}

TEST(PainterDC, CellFontMetricsInTwipsFromThePrinterResolution) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPainter painter(&writer);
    CQtPainterDC dc(painter, writer);
    dc.SetMapMode(MM_TWIPS);
    CFont font;
    CreateCellFont(font);
    CFont* pOld = dc.SelectObject(&font);
    ASSERT_NE(pOld, nullptr);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    // An 11-point Courier cell: ascent and descent about 1.13 em, no internal leading negative.
    EXPECT_NEAR(tm.tmHeight, 249, 3);
    EXPECT_GE(tm.tmHeight - tm.tmInternalLeading, 218);
    EXPECT_GE(tm.tmExternalLeading, 0);
    EXPECT_LE(tm.tmExternalLeading, 20);
    // Fixed pitch: 0.6 em a character.
    EXPECT_NEAR(dc.GetTextExtent("Seite 12").cx, 8 * 132, 8);
    EXPECT_EQ(dc.SelectObject(pOld), &font);
    painter.end();
}

TEST(PainterDC, OpaqueBackgroundCoversTextWidthAndCellHeight) {
    QImage image = Page();
    QPainter painter(&image);
    CQtPainterDC dc(painter, image);
    dc.SetMapMode(MM_TWIPS);
    CFont font;
    CreateCellFont(font);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int nWidth = dc.GetTextExtent("  1 ").cx;
    dc.SetBkColor(RGB(0, 255, 0));
    dc.TextOut(720, -1390, "  1 ");
    dc.Flush();
    painter.end();

    QRect green = Box(image, qRgb(0, 255, 0));
    ASSERT_FALSE(green.isEmpty());
    // Twips to pixels: 5 twips a pixel, y downward from the top.
    EXPECT_NEAR(green.left(), 720 / 5, 1);
    EXPECT_NEAR(green.top(), 1390 / 5, 1);
    EXPECT_NEAR(green.width(), nWidth / 5.0, 1.5);
    EXPECT_NEAR(green.height(), tm.tmHeight / 5.0, 1.5);
    // The glyph is black and inside its cell.
    QRect ink = Box(image, qRgb(0, 0, 0));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(green.adjusted(-1, -1, 1, 1).contains(ink));
}

// The rightmost inked column of a footer drawn for one page number.
int FooterRightEdge(int nPage) {
    QImage image = Page();
    QPainter painter(&image);
    CQtPainterDC dc(painter, image);
    dc.SetMapMode(MM_TWIPS);
    PrintPageFooter(dc, nPage);
    painter.end();
    int nRight = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() - 1; x > nRight; --x)
            if (qGray(image.pixel(x, y)) < 128)
                nRight = x;
    return nRight;
}

TEST(PainterDC, PageNumbersEndAtTheSameEdgeInTheRealFont) {
    const int nOne = FooterRightEdge(1), nTwelve = FooterRightEdge(12), nHundred = FooterRightEdge(100);
    // 10280 twips is pixel 2056; a digit's right side bearing is a pixel or two.
    for (int nEdge : {nOne, nTwelve, nHundred}) {
        EXPECT_LE(nEdge, 2056);
        EXPECT_GE(nEdge, 2050);
    }
    EXPECT_NEAR(nOne, nTwelve, 2);
}

// Texts drawn from the surface's own glyph table look exactly like Qt's layout of the same text
// in the same font, and measure the same; bytes Qt lays out differently (controls, a soft hyphen,
// unassigned bytes) take Qt's layout.
TEST(PainterDC, TextLooksAndMeasuresLikeQtsLayout) {
    const std::string texts[] = {
        "  1 ",
        " D C",
        "Seite 12",
        "Auswertung von 'Pr\xFC"
        "fung.mrk' (bei falscher Antwort ist die L\xF6sung RECHTS daneben angegeben)",
        "\x80 \x84\x85\x96\x97 \xA9\xB5\xDF\xFF",
        "a\tb\xAD"
        "c\x81"
        "d",
        "x\x01y"};
    for (const char* face : {"Courier New", "Arial"}) {
        for (const std::string& text : texts) {
            CFont font;
            font.CreateFont(-220, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_MODERN, W(face));
            QImage ours = Page();
            QImage qts = Page();
            QFont qfont;
            int nExtent = 0;
            {
                QPainter painter(&ours);
                CQtPainterDC dc(painter, ours);
                dc.SetMapMode(MM_TWIPS);
                dc.SelectObject(&font);
                qfont = dc.MakeFont(font.Spec());
                nExtent = dc.GetTextExtent(W(text)).cx;
                dc.SetBkColor(RGB(255, 255, 0));
                dc.TextOut(720, -1390, W(text));
            }
            {
                QPainter painter(&qts);
                painter.setFont(qfont);
                const QFontMetricsF fm(qfont, &qts);
                const QString str = FromAnsi(W(text));
                const QPointF topLeft(720 / 5.0, 1390 / 5.0);
                painter.fillRect(
                    QRectF(topLeft, QSizeF(fm.horizontalAdvance(str), fm.ascent() + fm.descent())),
                    QColor(255, 255, 0));
                painter.setPen(Qt::black);
                painter.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), str);
                EXPECT_EQ(nExtent, std::lround(fm.horizontalAdvance(str) * 5)) << face << ": " << text;
            }
            EXPECT_TRUE(ours == qts) << face << ": " << text;
        }
    }
}

// Texts held back for one glyph run still stack as drawn: a later background covers an earlier
// text where they meet, and a text in another font or on another line keeps its place.
TEST(PainterDC, LaterBackgroundsCoverEarlierTextsAsDrawn) {
    struct Out {
        int x, y;
        COLORREF bk;
        std::string text;
        bool bArial = false;
    };
    const std::vector<std::vector<Out>> sequences = {
        // A cell: number on green, the answer's white over the number's last blank.
        {{720, -1390, RGB(0, 255, 0), "245 "}, {1220, -1390, RGB(255, 255, 255), " D C"}},
        // A background over the ink of the text before it, on the same line.
        {{720, -1390, RGB(255, 255, 255), "WWWW"}, {800, -1390, RGB(255, 0, 0), "ii"}},
        // The next line's background reaching up into a line above, and back again.
        {{720, -1390, RGB(255, 255, 255), "Agj"},
         {720, -1500, RGB(255, 255, 0), "AAA"},
         {760, -1420, RGB(0, 255, 0), "x"}},
        // Backgrounds without text over each other, colours taking turns: each keeps its place
        // in the stack, though the two greens could go out together.
        {{720, -1390, RGB(0, 255, 0), "    "},
         {800, -1390, RGB(255, 0, 0), "    "},
         {880, -1390, RGB(0, 255, 0), "    "},
         {1500, -1390, RGB(0, 255, 0), "    "},
         {940, -1390, RGB(255, 255, 255), "x"}},
        // Fonts taking turns over each other.
        {{720, -1390, RGB(255, 255, 255), "MMMM"},
         {760, -1390, RGB(255, 255, 0), "ll", true},
         {800, -1390, RGB(0, 255, 0), "o"}},
    };
    for (size_t n = 0; n < sequences.size(); ++n) {
        QImage ours = Page();
        QImage qts = Page();
        {
            QPainter painter(&ours);
            QPainter reference(&qts);
            CQtPainterDC dc(painter, ours);
            dc.SetMapMode(MM_TWIPS);
            CFont courier, arial;
            CreateCellFont(courier);
            arial.CreateFont(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_MODERN, "Arial");
            const QFont qCourier = dc.MakeFont(courier.Spec()), qArial = dc.MakeFont(arial.Spec());
            CFont* pSelected = nullptr;
            for (const Out& out : sequences[n]) {
                CFont* pFont = out.bArial ? &arial : &courier;
                if (pFont != pSelected)
                    dc.SelectObject(pFont);
                pSelected = pFont;
                dc.SetBkColor(out.bk);
                dc.TextOut(out.x, out.y, W(out.text));

                const QFont& qfont = out.bArial ? qArial : qCourier;
                const QFontMetricsF fm(qfont, &qts);
                const QString str = FromAnsi(W(out.text));
                const QPointF topLeft(out.x / 5.0, -out.y / 5.0);
                reference.fillRect(
                    QRectF(topLeft, QSizeF(fm.horizontalAdvance(str), fm.ascent() + fm.descent())),
                    QColor(GetRValue(out.bk), GetGValue(out.bk), GetBValue(out.bk)));
                reference.setFont(qfont);
                reference.setPen(Qt::black);
                reference.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), str);
            }
            dc.Flush();
        }
        EXPECT_TRUE(ours == qts) << "sequence " << n;
    }
}

// The surface as it was before it held anything back: every text reaches the device at once,
// background first, in the order drawn.
class CUnheldDC : public CQtPainterDC {
public:
    using CQtPainterDC::CQtPainterDC;
    BOOL TextOut(int x, int y, CWin1252View text) override {
        const BOOL bOk = CQtPainterDC::TextOut(x, y, text);
        Flush();
        return bOk;
    }
};

// One page of the sheet on an image, drawn straight onto it or, through a picture, the way the
// preview and the printers take it: their engines leave fills to the painter's pen and brush.
template <class DC> QImage SheetPage(const ReportInput& in, int nPage, bool bThroughPicture) {
    QImage image = Page();
    QPicture picture;
    {
        QPainter painter;
        if (bThroughPicture)
            painter.begin(&picture);
        else
            painter.begin(&image);
        DC dc(painter, image);
        int nCurrentPage = 0;
        PrintReportPage(dc, in, nPage, nCurrentPage);
        dc.Flush();
        painter.end();
    }
    if (bThroughPicture) {
        QPainter painter(&image);
        picture.play(&painter);
    }
    return image;
}

// Whole pages held back and drawn in layers look exactly like the same pages drawn text by
// text: numbers of three, four and five places (the last reaching under the white of the
// answer), every verdict, the summary line, and a sheet without colours.
TEST(PainterDC, HeldPagesLookLikePagesDrawnTextByText) {
    SetClock([] { return std::time_t(1'800'000'000); });
    std::string answers, solutions;
    for (int i = 0; i < 10'100; ++i) {
        const char s = i % 13 == 12 ? '*' : static_cast<char>('A' + i % 5);
        solutions += s;
        answers += i % 4 == 1 ? static_cast<char>('A' + (i + 2) % 5) : s;
    }
    answers.resize(10'080); // the last questions unanswered
    ReportInput in;
    in.astrEvaluation = Evaluate(W(answers), W(solutions)).astrLines;
    in.strTitle = W("Pr\xFC"
                    "fung.mrk");
    const int nLast = static_cast<int>(ReportPageCount(10'100, in.nColumns, in.nRows));
    for (bool bColoured : {true, false}) {
        in.bColoured = bColoured;
        for (int nPage : {1, 5, nLast}) {
            for (bool bThroughPicture : {false, true}) {
                EXPECT_TRUE(SheetPage<CQtPainterDC>(in, nPage, bThroughPicture) ==
                            SheetPage<CUnheldDC>(in, nPage, bThroughPicture))
                    << "page " << nPage << (bColoured ? "" : ", no colours")
                    << (bThroughPicture ? ", through a picture" : "");
            }
        }
    }
    SetClock({});
}

TEST(PainterDC, SelectObjectRefusesAFontNeverCreated) {
    QImage image = Page();
    QPainter painter(&image);
    CQtPainterDC dc(painter, image);
    CFont never;
    EXPECT_EQ(dc.SelectObject(&never), nullptr);
    EXPECT_EQ(dc.SelectObject(nullptr), nullptr);
    CFont font;
    CreateCellFont(font);
    CFont* pDefault = dc.SelectObject(&font);
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(dc.SelectObject(pDefault), &font);
}
} // namespace
