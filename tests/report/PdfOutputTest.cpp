// The program's own PDF pages against Qt's PDF engine drawing the same sheet through the same
// surface: the pages look alike at print resolution, the text reads back alike, and the file is
// one that readers accept.
#include "SheetHost.h"
#include "support/ProgramRun.h"
#include "tests/support/Win1252Bytes.h"

#include "base/Clock.h"
#include "paint/QtFaces.h"
#include "paint/QtPainter.h"
#include "print/DCPainter.h"
#include "print/PdfOutput.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcessEnvironment>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

namespace {
// The same pages through Qt's engine, as the program wrote them before it had its own.
bool PrintThroughQt(CPrintHost& host, const QString& path, const QString& title) {
    CPrintInfo info;
    info.m_bPdf = TRUE;
    if (!host.OnPreparePrinting(&info))
        return false;
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(SheetPageLayout());
    writer.setTitle(title);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const bool bOk = DrawPrintPages(host, info, painter, writer);
    return painter.end() && bOk;
}

struct Difference {
    int nPixels = 0; // differing at all
    int nStrong = 0; // by more than three eighths of the range in a channel
    int nMax = 0;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if ((pa[x] & 0xFFFFFF) == (pb[x] & 0xFFFFFF))
                continue;
            ++d.nPixels;
            const int n =
                std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                          std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            d.nMax = std::max(d.nMax, n);
            if (n > 96)
                ++d.nStrong;
        }
    }
    return d;
}

class PdfOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_strOldLocale = std::setlocale(LC_TIME, nullptr);
        std::setlocale(LC_TIME, "C");
        SetClock([] { return std::time_t(1'800'000'000); });
    }
    void TearDown() override {
        SetClock({});
        std::setlocale(LC_TIME, m_strOldLocale.c_str());
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    std::string m_strOldLocale;
};

// Both files page by page at 200 dpi, and their text as a reader lays it out.
void ExpectSamePages(const QString& ours, const QString& qts, const QString& dir, int nPages) {
    const ToolRun textOurs =
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ours, QStringLiteral("-")});
    const ToolRun textQt =
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), qts, QStringLiteral("-")});
    ASSERT_TRUE(textOurs.bOk && textQt.bOk);
    EXPECT_EQ(textOurs.out.toStdString(), textQt.out.toStdString());

    for (const QString& pdf : {ours, qts})
        ASSERT_TRUE(Tool(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("200"), pdf, QString(pdf).replace(".pdf", "")})
                        .bOk);
    const QString oursBase = QFileInfo(ours).completeBaseName(), qtBase = QFileInfo(qts).completeBaseName();
    const QStringList pages =
        QDir(dir).entryList({oursBase + QStringLiteral("-*.ppm")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), nPages);
    for (const QString& page : pages) {
        const QString theirs = QDir(dir).filePath(QString(page).replace(oursBase, qtBase));
        const QImage a(QDir(dir).filePath(page)), b(theirs);
        ASSERT_FALSE(a.isNull() || b.isNull());
        ASSERT_EQ(a.size(), b.size());
        const Difference d =
            Compare(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
        // Qt re-encodes the outlines it embeds, the file carries the font's own: the edges of
        // letters shade a little differently (up to 69 of 255 seen), nothing moves.
        EXPECT_EQ(d.nStrong, 0) << page.toStdString() << ": " << d.nPixels << " pixels differ, up to "
                                << d.nMax;
        QFile::remove(QDir(dir).filePath(page));
        QFile::remove(theirs);
    }
}

// The program's own pages take the sheet's paper without Qt's page layout; a printer's dialog hands
// its layout over. Both give Qt's whole points.
TEST(PdfPaper, IsWhatQtsPageLayoutGives) {
    EXPECT_EQ(SheetPaper(), PaperOf(SheetPageLayout()));
    const PaperLayout letter = PaperOf(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                                   QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    EXPECT_EQ(letter.full, QRectF(0, 0, 792, 612));
    EXPECT_EQ(letter.paint, QRectF(28, 28, 736, 556));
    EXPECT_DOUBLE_EQ(letter.paintMM.width(), 279.4 - 20);
    const DeviceMetrics metrics = PdfPageMetrics(SheetPaper());
    EXPECT_EQ(metrics.nWidth, 9317); // 559 points at 1200 dpi
    EXPECT_EQ(metrics.dDpiY, 1200);
    EXPECT_EQ(metrics.pDevice, nullptr);
}

TEST_F(PdfOutput, PagesLookAndReadAsThroughQtsEngine) {
    struct Case {
        const char* what;
        int nQuestions;
        bool bColoured;
        std::string title;
    };
    const Case cases[] = {
        {"two coloured pages", 255, true,
         "Pr\xFC"
         "fung Herbst.mrk"},
        {"in black and white", 40, false, "Klausur.mrk"},
        // A soft hyphen and a control character go through Qt's own layout.
        {"a title Qt lays out", 12, true,
         "Ab\xAD"
         "schluss\x01.mrk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSheetHost host;
        host.m_astrLines = MakeLines(c.nQuestions);
        host.m_bColoured = c.bColoured;
        host.m_strTitle = W(c.title);
        const QString ours = Path(QStringLiteral("ours.pdf")), qts = Path(QStringLiteral("qt.pdf"));
        const PrintOutcome outcome = PrintToPdf(host, ours, QStringLiteral("Titel"));
        ASSERT_TRUE(outcome.bOk) << outcome.strError.toStdString();
        ASSERT_TRUE(PrintThroughQt(host, qts, QStringLiteral("Titel")));

        ExpectSamePages(ours, qts, m_dir.path(), c.nQuestions > 245 ? 2 : 1);
    }
}

TEST_F(PdfOutput, FileCarriesItsFontsTitleAndPages) {
    CSheetHost host;
    host.m_astrLines = MakeLines(600); // three pages
    const QString pdf = Path(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(PrintToPdf(host, pdf, QStringLiteral("Prüfung „Herbst“")).bOk);
    ToolRun info = Tool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), pdf});
    ASSERT_TRUE(info.bOk);
    info.out.prepend('\n');
    EXPECT_TRUE(
        info.out.contains(QRegularExpression(QStringLiteral("\nCreationDate: +2027-01-15T08:00:00Z\n"))))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("\nTitle: +Prüfung „Herbst“\n"))))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("\nPages: +3\n"))));
    EXPECT_TRUE(
        info.out.contains(QRegularExpression(QStringLiteral("\nPage size: +595 x 842 pts \\(A4\\)"))));
    // Both faces embedded as subsets, with the text behind their glyphs.
    const ToolRun fonts = Tool(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.bOk);
    const QStringList rows = fonts.out.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 2) << fonts.out.toStdString();
    for (const QString& row : rows)
        EXPECT_TRUE(row.contains(
            QRegularExpression(QStringLiteral("^MR[A-Z]{4}\\+\\S+ +CID TrueType +Identity-H +yes yes yes"))))
            << row.toStdString();
    // The cross-reference table points at every object, as a reader that trusts it seeks.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype nStart = bytes.lastIndexOf("startxref\n");
    ASSERT_GT(nStart, 0);
    const qsizetype nXref = bytes.mid(nStart + 10).split('\n').value(0).toLongLong();
    ASSERT_TRUE(bytes.mid(nXref).startsWith("xref\n0 "));
    const QList<QByteArray> lines = bytes.mid(nXref).split('\n');
    const int nObjects = lines.value(1).split(' ').value(1).toInt();
    ASSERT_GT(nObjects, 10);
    for (int id = 1; id < nObjects; ++id) {
        const QByteArray entry = lines.value(2 + id);
        ASSERT_EQ(entry.size(), 19) << "entry " << id; // 20 bytes with its line end
        ASSERT_TRUE(entry.endsWith(" 00000 n ")) << entry.toStdString();
        EXPECT_TRUE(bytes.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(id) + " 0 obj\n"))
            << "object " << id;
    }
    EXPECT_TRUE(lines.value(2 + nObjects).startsWith("trailer"));
    // A reader that checks the file's structure finds nothing to repair.
    const ProgramRun render =
        RunProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("10"), pdf, Path(QStringLiteral("x"))});
    ASSERT_TRUE(render.finished);
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_EQ(render.Err().toStdString(), "");
}

// A write the device refuses ends the run with the device's own cause, not a general failure.
TEST_F(PdfOutput, AFullDeviceGivesItsCause) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    CSheetHost host;
    host.m_astrLines = MakeLines(600);
    const PrintOutcome outcome = PrintToPdf(host, QStringLiteral("/dev/full"), QStringLiteral("Titel"));
    EXPECT_FALSE(outcome.bOk);
    EXPECT_TRUE(outcome.strError.contains(QStringLiteral("kein Platz mehr frei")))
        << outcome.strError.toStdString();
}

// A CFF face is embedded as it is, an OpenType file (FontFile3), with its text, and draws where Qt's
// engine draws it.
TEST_F(PdfOutput, ACffFaceIsEmbeddedWithItsText) {
    const ToolRun list =
        Tool(QStringLiteral("fc-list"), {QStringLiteral(":fontformat=CFF"), QStringLiteral("file")});
    const QString file = list.out.section(QLatin1Char(':'), 0, 0).trimmed();
    if (file.isEmpty())
        GTEST_SKIP() << "no CFF font installed";
    const QRawFont raw(file, 200);
    ASSERT_TRUE(raw.isValid()) << file.toStdString();
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("Ag"));
    ASSERT_EQ(glyphs.size(), 2);
    const QList<QPointF> positions{QPointF(1000, 1000), QPointF(1300, 1000)};

    const QString ours = Path(QStringLiteral("ours.pdf")), qts = Path(QStringLiteral("qt.pdf"));
    {
        QFile out(ours);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        CPdfOutput pdf(out, QStringLiteral("Umrisse"), QStringLiteral("Test"), SheetPaper());
        pdf.BeginTexts();
        pdf.Glyphs(std::make_shared<CQtSheetFont>(raw), glyphs.constData(), positions.constData(), 2);
        ASSERT_TRUE(pdf.Finish());
        EXPECT_EQ(pdf.FontError(), QString());
    }
    {
        QPdfWriter writer(qts);
        writer.setResolution(CPdfOutput::kDpi);
        writer.setPageLayout(SheetPageLayout());
        QPainter painter(&writer);
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    const ToolRun fonts = Tool(QStringLiteral("pdffonts"), {ours});
    ASSERT_TRUE(fonts.bOk);
    EXPECT_EQ(fonts.out.split('\n', Qt::SkipEmptyParts).size(), 3) << fonts.out.toStdString();
    EXPECT_TRUE(fonts.out.contains(QStringLiteral("CID Type 0C (OT)"))) << fonts.out.toStdString();
    EXPECT_TRUE(Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), ours}).bOk);
    const ToolRun text = Tool(QStringLiteral("pdftotext"), {ours, QStringLiteral("-")});
    EXPECT_EQ(text.out.simplified().remove(QLatin1Char(' ')), QStringLiteral("Ag"));
    for (const QString& pdf : {ours, qts})
        ASSERT_TRUE(Tool(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-singlefile"), pdf,
                          QString(pdf).replace(".pdf", "")})
                        .bOk);
    const QImage a = QImage(Path(QStringLiteral("ours.ppm"))).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(Path(QStringLiteral("qt.ppm"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(a.isNull() || b.isNull());
    ASSERT_EQ(a.size(), b.size());
    // Poppler rasterizes the embedded CFF program, Qt's file holds filled paths: edges shade
    // differently (a half pixel at 200 dpi), the letters stand in the same place at the same size.
    const auto ink = [](const QImage& image, int& nInk) {
        QRect box;
        nInk = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++nInk;
                    box |= QRect(x, y, 1, 1);
                }
        return box;
    };
    int nOurs = 0, nQts = 0;
    const QRect boxOurs = ink(a, nOurs), boxQts = ink(b, nQts);
    EXPECT_GT(nOurs, 200) << "the letters are there";
    EXPECT_NEAR(nOurs, nQts, nQts / 10);
    EXPECT_LE(std::abs(boxOurs.left() - boxQts.left()), 1);
    EXPECT_LE(std::abs(boxOurs.right() - boxQts.right()), 1);
    EXPECT_LE(std::abs(boxOurs.top() - boxQts.top()), 1);
    EXPECT_LE(std::abs(boxOurs.bottom() - boxQts.bottom()), 1);
}
// A face with neither TrueType nor CFF outlines (Type 1) cannot be embedded: the output names it, so
// that the file is not kept with letters no reader finds.
TEST_F(PdfOutput, AType1FaceIsNamedNotDrawn) {
    const ToolRun list =
        Tool(QStringLiteral("fc-list"), {QStringLiteral(":fontformat=Type 1"), QStringLiteral("file")});
    const QString file = list.out.section(QLatin1Char(':'), 0, 0).trimmed();
    if (file.isEmpty())
        GTEST_SKIP() << "no Type 1 font installed (package fonts-urw-base35)";
    const QRawFont raw(file, 200);
    ASSERT_TRUE(raw.isValid()) << file.toStdString();
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("Ag"));
    ASSERT_EQ(glyphs.size(), 2);
    const QList<QPointF> positions{QPointF(1000, 1000), QPointF(1300, 1000)};
    QBuffer out;
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    CPdfOutput pdf(out, QStringLiteral("Type 1"), QStringLiteral("Test"), SheetPaper());
    pdf.BeginTexts();
    pdf.Glyphs(std::make_shared<CQtSheetFont>(raw), glyphs.constData(), positions.constData(), 2);
    EXPECT_TRUE(pdf.Finish()) << "every write went through";
    EXPECT_TRUE(pdf.FontError().contains(QStringLiteral("„") + raw.familyName()))
        << pdf.FontError().toStdString();
    EXPECT_TRUE(pdf.FontError().contains(QStringLiteral("kann nicht in die PDF-Datei eingebettet werden")));
}

// Fontconfig reads its set-up once per process, so a sheet in the system's own faces is drawn by a
// copy of this program started with Liberation hidden; it writes both files and the test compares
// them. The faces are stretched to the twins' widths, by Qt's engine and by the file alike.
constexpr char kPairFolder[] = "MARKRECKON_TEST_PDF_PAIR";

class CWritePair : public ::testing::Test {
    void TestBody() override {
        const QString dir = qEnvironmentVariable(kPairFolder);
        SetClock([] { return std::time_t(1'800'000'000); });
        CSheetHost host;
        host.m_astrLines = MakeLines(60);
        host.m_strTitle = "Physikum Herbst 2026.mrk";
        const PrintOutcome outcome =
            PrintToPdf(host, dir + QStringLiteral("/ours.pdf"), QStringLiteral("Titel"));
        ASSERT_TRUE(outcome.bOk) << outcome.strError.toStdString();
        ASSERT_TRUE(PrintThroughQt(host, dir + QStringLiteral("/qt.pdf"), QStringLiteral("Titel")));
        SetClock({});
    }
};
const bool g_bPairTest =
    qEnvironmentVariableIsSet(kPairFolder) &&
    (::testing::RegisterTest("PdfOutputPair", "WritesBothFiles", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new CWritePair; }),
     true);

TEST_F(PdfOutput, SystemFacesLookAndReadAsThroughQtsEngine) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    ASSERT_TRUE(OfferFontsWithoutLiberation(env, m_dir.path()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QString::fromLatin1(kPairFolder), m_dir.path());
    const ToolRun families =
        Tool(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")}, RunSetup().Env(env));
    ASSERT_TRUE(families.bOk) << "fc-list (fontconfig) is missing";
    if (families.out.trimmed().isEmpty())
        GTEST_SKIP() << "no font but Liberation installed";

    const ProgramRun child =
        RunProgram(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=PdfOutputPair.*")}, RunSetup().Env(env));
    ASSERT_TRUE(child.finished);
    ASSERT_EQ(child.exitCode, 0) << child.Out().toStdString();
    const QString ours = Path(QStringLiteral("ours.pdf")), qts = Path(QStringLiteral("qt.pdf"));
    const ToolRun fonts = Tool(QStringLiteral("pdffonts"), {ours});
    ASSERT_TRUE(fonts.bOk);
    EXPECT_FALSE(fonts.out.contains(QLatin1String("Liberation"))) << fonts.out.toStdString();
    ExpectSamePages(ours, qts, m_dir.path(), 1);
}
} // namespace
