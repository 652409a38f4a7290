// The faces of a PDF read by HarfBuzz measure as Qt's engine measures the same file without hinting,
// so a sheet is laid out alike through fontconfig and through Qt's font database.
#include "base/Text.h"
#include "paint/QtFaces.h"
#include "print/FaceLookup.h"
#include "print/HbSheetFont.h"
#include "print/PdfOutput.h"
#include "print/Print.h"

#include <QFile>
#include <QRawFont>
#include <cmath>
#include <gtest/gtest.h>

namespace {
struct FaceCase {
    const char* name;
    const char* file;
    const char* package;
    bool bCff = false;
};
const FaceCase kFaces[] = {
    {"LiberationSans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "fonts-liberation"},
    {"LiberationMono", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", "fonts-liberation"},
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"DejaVuSansMono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "fonts-dejavu-core"},
    {"CantarellCff", "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf", "fonts-cantarell", true},
    {"Collection", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"},
    {"Variable", "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf", "fonts-inter-variable"},
};
// The sheet's cell and header fonts on the PDF's pages, and sizes of a screen and a printer.
const struct {
    double dPoints;
    double dDpi;
} kSizes[] = {{11, 1200}, {10, 1200}, {7.5, 600}, {10, 96}, {33.3, 300}};

class SheetFontMeasures : public ::testing::TestWithParam<FaceCase> {};

TEST_P(SheetFontMeasures, AsQtsEngine) {
    const FaceCase& face = GetParam();
    if (!QFile::exists(QString::fromLatin1(face.file)))
        GTEST_SKIP() << face.file << " is not installed (package " << face.package << ")";
    FaceFile file;
    file.path = face.file;
    for (const auto& size : kSizes) {
        const std::string what = std::string(face.name) + " " + std::to_string(size.dPoints) + " pt at " +
                                 std::to_string(size.dDpi) + " dpi";
        const CHbSheetFont ours(file, size.dPoints, size.dDpi, 100);
        ASSERT_TRUE(ours.IsValid()) << what;
        const QRawFont raw(QString::fromLatin1(face.file), ours.PixelSize(), QFont::PreferNoHinting);
        ASSERT_TRUE(raw.isValid()) << what;
        const CQtSheetFont qts(raw);
        EXPECT_EQ(ours.Ascent(), qts.Ascent()) << what;
        EXPECT_EQ(ours.Descent(), qts.Descent()) << what;
        EXPECT_EQ(ours.Leading(), qts.Leading()) << what;
        int nDrawn = 0;
        for (QChar c : AnsiCharacters()) {
            // The surface looks up printable characters only; a control goes through a layout.
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                continue;
            const quint32 g = ours.GlyphOf(c.unicode());
            ASSERT_EQ(g, qts.GlyphOf(c.unicode())) << what << " U+" << std::hex << int{c.unicode()};
            if (g == 0)
                continue;
            ++nDrawn;
            EXPECT_EQ(ours.Advance(g), qts.Advance(g)) << what << " U+" << std::hex << int{c.unicode()};
            // The box only orders the pieces of a page; FreeType's outline of a CFF glyph at a screen's
            // few pixels may reach a pixel further than its charstring's own box.
            const QRectF a = ours.InkBox(g), b = qts.InkBox(g);
            const double dSlack = face.bCff && ours.PixelSize() < 50 ? 1 : 0;
            EXPECT_TRUE(std::abs(a.left() - b.left()) <= dSlack &&
                        std::abs(a.right() - b.right()) <= dSlack && std::abs(a.top() - b.top()) <= dSlack &&
                        std::abs(a.bottom() - b.bottom()) <= dSlack)
                << what << " U+" << std::hex << int{c.unicode()};
        }
        EXPECT_GT(nDrawn, 90) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, SheetFontMeasures, ::testing::ValuesIn(kFaces),
                         [](const auto& param) { return std::string(param.param.name); });

// The requests the sheet makes reach the same face at the same size through fontconfig as through Qt's
// font database, and measure alike.
TEST(PdfFaces, TheSheetsRequestsResolveAsThroughQt) {
    const struct {
        int nHeight;
        int nPitchAndFamily;
        const char* face;
    } requests[] = {
        {-220, FF_MODERN, "Courier New"}, {-200, FF_MODERN, "Arial"},           {0, FF_SWISS, "Arial"},
        {300, FF_SWISS, "Arial"},         {-240, FF_MODERN, "Times New Roman"},
    };
    const DeviceMetrics device = PdfPageMetrics(SheetPaper());
    for (const auto& request : requests) {
        FontSpec spec;
        spec.nHeight = request.nHeight;
        spec.nPitchAndFamily = request.nPitchAndFamily;
        spec.strFaceName = CWin1252String(std::string(request.face));
        const std::string what = std::string(request.face) + " " + std::to_string(request.nHeight);
        const double dPoints = request.nHeight == 0 ? 10 : std::abs(request.nHeight) / 20.0;
        const SheetFontPtr ours = PdfFaceSource().Font(spec, dPoints, request.nHeight > 0, device);
        const SheetFontPtr qts = QtFaceSource().Font(spec, dPoints, request.nHeight > 0, device);
        ASSERT_TRUE(ours && qts) << what;
        EXPECT_EQ(ours->Family().toStdString(), qts->Family().toStdString()) << what;
        EXPECT_EQ(ours->Style().toStdString(), qts->Style().toStdString()) << what;
        EXPECT_EQ(ours->PixelSize(), qts->PixelSize()) << what;
        EXPECT_EQ(ours->Stretch(), qts->Stretch()) << what;
        EXPECT_EQ(ours->Ascent(), qts->Ascent()) << what;
        EXPECT_EQ(ours->Descent(), qts->Descent()) << what;
        EXPECT_EQ(ours->PointSize(), qts->PointSize()) << what;
        for (char32_t c : {U'A', U'Ö', U'€', U'0'})
            EXPECT_EQ(ours->Advance(ours->GlyphOf(c)), qts->Advance(qts->GlyphOf(c))) << what;
    }
    EXPECT_EQ(PdfFaceSource().NoUsableFontText(), QString());
}
} // namespace
