// A 255-question sheet through the QPainter surface into a PDF, read back with pdftotext and
// rendered with pdftoppm, as a reader of the printout would see it.
#include "SheetHost.h"
#include "tests/support/Win1252Bytes.h"

#include "base/Clock.h"
#include "core/Evaluate.h"
#include "paint/QtPainter.h"
#include "print/DCPainter.h"

#include "support/ProgramRun.h"
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <sstream>

namespace {
// Solutions cycle A..E with every 17th question not scored; every 4th answer is wrong.
void MakeSheet(std::string& answers, std::string& solutions) {
    for (int i = 0; i < 255; ++i) {
        char s = i % 17 == 16 ? '*' : static_cast<char>('A' + i % 5);
        char a = s == '*' ? 'A' : i % 4 == 1 ? static_cast<char>('A' + (i + 1) % 5) : s;
        solutions += s;
        answers += a;
    }
}

QString RunTool(const QString& program, const QStringList& args) {
    const ToolRun run = Tool(program, args);
    return run.bOk ? run.out : QString();
}

std::vector<std::string> Tokens(const QString& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line.toStdString());
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        std::string answers, solutions;
        MakeSheet(answers, solutions);
        m_result = Evaluate(W(answers), W(solutions));
        m_host.m_astrLines = m_result.astrLines;
        // Windows-1252, as the document title reaches the sheet.
        m_host.m_strTitle = W("Pr\xFC"
                              "fung Herbst.mrk");
        m_strPdf = m_dir.filePath(QStringLiteral("sheet.pdf"));
        m_strOldLocale = std::setlocale(LC_TIME, nullptr);
        std::setlocale(LC_TIME, "C");
        SetClock([] { return std::time_t(1'800'000'000); });
        PrintOutcome outcome = PrintToPdf(m_host, m_strPdf, QStringLiteral("Prüfung Herbst.mrk"));
        ASSERT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    }
    void TearDown() override {
        SetClock({});
        std::setlocale(LC_TIME, m_strOldLocale.c_str());
    }

    QTemporaryDir m_dir;
    CSheetHost m_host;
    EvaluationResult m_result;
    QString m_strPdf;
    std::string m_strOldLocale;
};

TEST_F(ReportPdf, TextReadsBackAsTheSheet) {
    for (int nPage = 1; nPage <= 2; ++nPage) {
        const QString text =
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(nPage),
                     QStringLiteral("-l"), QString::number(nPage), m_strPdf, QStringLiteral("-")});
        ASSERT_FALSE(text.isEmpty()) << "pdftotext failed on page " << nPage;
        EXPECT_TRUE(text.contains(QStringLiteral("Auswertung von 'Prüfung Herbst.mrk' (bei falscher Antwort "
                                                 "ist die Lösung RECHTS daneben angegeben)")));
        // pdftotext closes up the two blanks before "Zeit:".
        EXPECT_TRUE(text.simplified().contains(
            QString::fromStdString(FooterDateTimeText(1'800'000'000).Bytes()).simplified()));
        EXPECT_TRUE(text.contains(QStringLiteral("Seite %1").arg(nPage)));

        // The cells, row by row, in reading order: number, answer, and the solution of f and u lines.
        std::vector<std::string> expected, actual;
        const int nFirst = (nPage - 1) * 245;
        for (int i = nFirst; i < std::min(nFirst + 245, 255); ++i)
            for (const std::string& t :
                 Tokens(QString::fromStdString(m_result.astrLines[static_cast<size_t>(i)].substr(1).Bytes())))
                expected.push_back(t);
        bool bSummary = false;
        for (const QString& line : text.split('\n')) {
            if (line.contains(QLatin1String("Auswertung von")) || line.contains(QLatin1String("Datum:")))
                continue;
            if (line.contains(QLatin1String("ERGEBNIS"))) {
                EXPECT_EQ(line.trimmed().toStdString(), m_result.astrLines.back());
                bSummary = true;
                continue;
            }
            for (const std::string& t : Tokens(line))
                actual.push_back(t);
        }
        EXPECT_EQ(actual, expected) << "page " << nPage;
        EXPECT_EQ(bSummary, nPage == 2);
    }
}

// Pixels of one colour inside a rectangle given in twips of the sheet.
struct Rendered {
    QImage image;
    double dPixelsPerTwip;
    int nMargin; // twips from the paper edge to the printable area
    int Count(int x, int y, int cx, int cy, QRgb colour) const {
        int n = 0;
        const int left = static_cast<int>((nMargin + x) * dPixelsPerTwip);
        const int top = static_cast<int>((nMargin - y) * dPixelsPerTwip);
        for (int py = top; py < top + static_cast<int>(cy * dPixelsPerTwip); ++py)
            for (int px = left; px < left + static_cast<int>(cx * dPixelsPerTwip); ++px)
                if (image.valid(px, py) && (image.pixel(px, py) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    ++n;
        return n;
    }
};

TEST_F(ReportPdf, CellsCarryTheirVerdictColours) {
    const QString prefix = m_dir.filePath(QStringLiteral("page1"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
             m_strPdf, prefix});
    Rendered page{QImage(prefix + QStringLiteral(".png")), 144.0 / 1440, 360};
    ASSERT_FALSE(page.image.isNull()) << "pdftoppm failed";
    // The row pitch as the PDF device measures the cell font.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPainter painter(&writer);
    CQtPainterDC dc(painter, writer);
    dc.SetMapMode(MM_TWIPS);
    CFont font;
    font.CreateFont(-220, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FF_MODERN, "Courier New");
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int s = static_cast<int>((tm.tmHeight + tm.tmExternalLeading) * 1.5);
    painter.end();

    struct Case {
        int q;
        const char* kind;
        QRgb colour;
    };
    const Case cases[] = {
        {1, "right", qRgb(0, 255, 0)},       // r  1  A
        {2, "wrong", qRgb(255, 0, 0)},       // f  2  C B
        {17, "unscored", qRgb(255, 255, 0)}, // u 17  A *
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_result.astrLines[static_cast<size_t>(c.q - 1)][0], c.kind[0] == 'r'   ? 'r'
                                                                       : c.kind[0] == 'w' ? 'f'
                                                                                          : 'u');
        const int x = 720 + 1440 * ((c.q - 1) % 7), y = -1000 - ((c.q - 1) / 7 + 1) * s;
        const int nArea = static_cast<int>(480 * 0.1) * static_cast<int>(tm.tmHeight * 0.1);
        // The number segment stands on its colour...
        EXPECT_GT(page.Count(x, y, 480, tm.tmHeight, c.colour), nArea / 2) << c.kind;
        // ...and the answer segment, drawn after it, on white.
        EXPECT_EQ(page.Count(x + 520, y, 400, tm.tmHeight, c.colour), 0) << c.kind;
    }
    // The summary line and the header have no colour behind them.
    EXPECT_EQ(page.Count(720, -360, 9000, 250, qRgb(0, 255, 0)), 0);
}
} // namespace
