// The sheet as --pdf writes it and as the print dialog's "print to file" writes it, with the faces
// found through fontconfig, against the same pages drawn with Qt's own faces: the same words in the
// same boxes, the same pixels.
#include "SheetHost.h"

#include "base/Clock.h"
#include "base/ProgramInfo.h"
#include "paint/QtFaces.h"
#include "paint/QtPainter.h"
#include "print/DCPainter.h"
#include "print/FaceLookup.h"
#include "print/PdfOutput.h"

#include "support/ProgramRun.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The tool's standard output; false in bOk when it did not run through.
QString RunTool(const QString& program, const QStringList& args, bool* pOk = nullptr) {
    const ToolRun run = Tool(program, args);
    if (pOk)
        *pOk = run.bOk;
    // A failed run gives an empty string, so Words() then finds nothing. A caller that must tell
    // failure from empty output passes pOk.
    return run.bOk ? run.out : QString();
}

// The pages drawn as before the faces came from fontconfig: every font from Qt's font database.
bool DrawWithQtFaces(CPrintHost& host, const QString& path, const QString& title) {
    CPrintInfo info;
    info.m_bPdf = TRUE;
    if (!host.OnPreparePrinting(&info))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CPdfOutput pdf(file, title, GetProgramInfo().strPdfCreator, SheetPaper());
    bool bOk = true;
    {
        // The DC lives in its own block so that it is destroyed before pdf.Finish() closes the
        // document it draws into.
        CPainterDC dc(pdf, pdf.Metrics(), QtFaceSource());
        host.OnBeginPrinting(&dc, &info);
        for (UINT nPage = info.GetFromPage(); nPage <= info.GetToPage(); ++nPage) {
            // The output starts with its first page open, so NewPage() is called only between
            // pages: a run from 1 to 2 calls it once, before page 2. It stands left of bOk so that
            // it is called even after an earlier failure, which bOk still remembers.
            if (nPage != info.GetFromPage())
                bOk = pdf.NewPage() && bOk;
            info.m_nCurPage = nPage;
            host.OnPrint(&dc, &info);
            // Flushed page by page, before the next NewPage(), so that nothing the DC still holds
            // ends up on a later page.
            dc.Flush();
        }
        host.OnEndPrinting(&dc, &info);
    }
    // Finish() comes first in the chain, so the file is completed even when a page failed.
    return pdf.Finish() && bOk && pdf.FontError().isEmpty();
}

// The box is xMin, yMin, xMax, yMax in points, with y counted down from the top of the page.
struct Word {
    QString text;
    double box[4];
};
// Gives the words of all pages in one flat list, in pdftotext's order. The text stays as the HTML
// spells it, entities included, which is enough for comparing two files read the same way.
std::vector<Word> Words(const QString& pdf) {
    std::vector<Word> words;
    const QString html =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text is the fifth group but the first member: xMin="56.7" yMin="40" xMax="80.1"
        // yMax="52" around Frage becomes {"Frage", {56.7, 40, 80.1, 52}}.
        words.push_back(Word{m.captured(5),
                             {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                              m.captured(4).toDouble()}});
    }
    return words;
}

// Fixes the process-wide clock and time locale for each test, so that a date on the sheet cannot
// differ between the files compared.
class PdfFaces : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* file : {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                 "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"})
            if (!QFile::exists(QString::fromLatin1(file)))
                GTEST_SKIP() << file << " is not installed (package fonts-liberation)";
        // With nullptr setlocale only reports the current locale. The result is copied because the
        // next call may overwrite the string it points to.
        m_strOldLocale = std::setlocale(LC_TIME, nullptr);
        std::setlocale(LC_TIME, "C");
        SetClock([] { return std::time_t(1'800'000'000); });
    }
    void TearDown() override {
        SetClock({});
        // TearDown also runs after SetUp has skipped or failed; the name is then still empty and
        // the locale was not touched.
        if (!m_strOldLocale.empty())
            std::setlocale(LC_TIME, m_strOldLocale.c_str());
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    std::string m_strOldLocale;
};

TEST_F(PdfFaces, ThePdfAndPrintToFileMatchTheSheetInQtsFaces) {
    CSheetHost host;
    // A page holds 7 x 35 = 245 questions, so 55 go to the second. The page loop below counts on
    // exactly two pages.
    host.m_astrLines = MakeLines(300); // two pages
    host.m_strTitle = "Pflichtfach Prüfung.mrk"_w1252;
    const QString title = QStringLiteral("Pflichtfach Prüfung.mrk");
    const QString before = Path(QStringLiteral("qt.pdf"));
    ASSERT_TRUE(DrawWithQtFaces(host, before, title));

    const QString pdf = Path(QStringLiteral("pdf.pdf"));
    const PrintOutcome outcome = PrintToPdf(host, pdf, title);
    ASSERT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    const QString toFile = Path(QStringLiteral("file.pdf"));
    // PrintToPdf prepares the run itself; PrintPagesToPdf takes one already prepared, so the test
    // does that here.
    CPrintInfo info;
    info.m_bDirect = TRUE; // as the print dialog leaves the run: its range chosen
    ASSERT_TRUE(host.OnPreparePrinting(&info));
    const PrintOutcome printed = PrintPagesToPdf(host, info, toFile, title, {}, SheetPaper());
    ASSERT_TRUE(printed.bOk) << printed.strError.toStdString();

    const std::vector<Word> expected = Words(before);
    // More than two words per question; this also keeps a missing pdftotext from passing as empty
    // lists that match.
    ASSERT_GT(expected.size(), 600u) << expected.size();
    for (const QString& file : {pdf, toFile}) {
        const std::vector<Word> words = Words(file);
        ASSERT_EQ(words.size(), expected.size()) << file.toStdString();
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, expected[i].text) << file.toStdString() << " word " << i;
            // One unit at 1200 dpi is 72 / 1200 = 0.06 points, so the tolerance is well below a
            // single device step.
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(words[i].box[k], expected[i].box[k], 0.01)
                    << file.toStdString() << " word " << i << " " << expected[i].text.toStdString();
        }
        for (const QString& page : {QStringLiteral("1"), QStringLiteral("2")}) {
            const QString a = Path(QStringLiteral("a")), b = Path(QStringLiteral("b"));
            // With -singlefile the names carry no page number, so a.ppm and b.ppm are overwritten
            // each round. The check of bOk keeps an image of the round before from being compared.
            for (const auto& [from, to] : {std::pair{before, a}, std::pair{file, b}}) {
                bool bOk = false;
                RunTool(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"), page,
                         QStringLiteral("-l"), page, QStringLiteral("-singlefile"), from, to},
                        &bOk);
                ASSERT_TRUE(bOk) << "pdftoppm (poppler-utils)";
            }
            const QImage imageBefore(a + QStringLiteral(".ppm")), image(b + QStringLiteral(".ppm"));
            ASSERT_FALSE(imageBefore.isNull() || image.isNull()) << "pdftoppm (poppler-utils)";
            EXPECT_TRUE(image == imageBefore) << file.toStdString() << " page " << page.toStdString();
        }
    }
}

// Texts that are not drawn one glyph per byte (a control, a soft hyphen, a tab, a character the face
// lacks) are laid out by the fontconfig route as Qt's layout lays them out: the same width on the
// surface, the same words in the same places.
TEST_F(PdfFaces, TextsThatNeedALayoutMeasureAsQtsLayout) {
    // The literals are split because a hex escape takes every hex digit that follows: "\x01B"
    // would be the single character 0x1B.
    const CWin1252String texts[] = {
        CWin1252String(std::string("A\x01"
                                   "B Ende")),
        CWin1252String(std::string("Pflicht\xAD"
                                   "fach")),
        CWin1252String(std::string("Spalte\tWert\tmehr")),
        CWin1252String(std::string("x\x7Fy \x81z")),
    };
    // An ASSERT in here leaves only the lambda, not the test. A file that cannot be opened leaves
    // extents empty, which the size check after both calls notices.
    const auto draw = [&](const QString& path, CFaceSource* pFaces, std::vector<CSize>& extents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CPdfOutput pdf(file, QStringLiteral("Texte"), QStringLiteral("Test"), SheetPaper());
        {
            std::unique_ptr<CPainterDC> pDc =
                std::make_unique<CPainterDC>(pdf, pdf.Metrics(), pFaces ? *pFaces : QtFaceSource());
            // In MM_TWIPS y grows upwards and 1440 units make an inch: -720 is half an inch below
            // the top, each further text 400 twips (20 points) lower, and the font height of -200
            // is 10 points.
            pDc->SetMapMode(MM_TWIPS);
            CFont font;
            font.CreateFont(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
            pDc->SelectObject(&font);
            int y = -720;
            for (const CWin1252String& text : texts) {
                extents.push_back(pDc->GetTextExtent(text));
                pDc->TextOut(720, y, text);
                y -= 400;
            }
            pDc->Flush();
        }
        ASSERT_TRUE(pdf.Finish());
        EXPECT_EQ(pdf.FontError(), QString());
    };
    std::vector<CSize> qts, ours;
    const QString before = Path(QStringLiteral("qt.pdf")), after = Path(QStringLiteral("fc.pdf"));
    draw(before, nullptr, qts);
    draw(after, &PdfFaceSource(), ours);
    ASSERT_EQ(qts.size(), ours.size());
    for (size_t i = 0; i < qts.size(); ++i) {
        EXPECT_EQ(ours[i].cx, qts[i].cx) << "text " << i;
        EXPECT_EQ(ours[i].cy, qts[i].cy) << "text " << i;
    }
    const std::vector<Word> expected = Words(before), words = Words(after);
    ASSERT_EQ(words.size(), expected.size());
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text.toStdString(), expected[i].text.toStdString()) << "word " << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(words[i].box[k], expected[i].box[k], 0.01)
                << "word " << i << " " << expected[i].text.toStdString();
    }
}
} // namespace
