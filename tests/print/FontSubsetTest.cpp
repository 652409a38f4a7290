// HarfBuzz's subsetter as the PDF writer calls it, on every kind of face a system offers: the drawn
// glyphs at their own numbers, outlines and advances unchanged, a file ots-sanitize accepts.
#include "print/FontSubset.h"

#include "support/ProgramRun.h"
#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <hb-ot.h>
#include <hb.h>
#include <map>
#include <memory>

namespace {
using TableMap = std::map<QByteArray, QByteArray>;

// fontTable answers for one tag at a time, so the tables to copy are listed here. A table that is
// not listed looks absent to the code under test. Tags are four characters long, so the trailing
// space in "cvt " and "CFF " belongs to the tag.
constexpr const char* kTags[] = {"head", "hhea", "maxp", "hmtx", "cmap", "OS/2", "post", "name",
                                 "loca", "glyf", "cvt ", "fpgm", "prep", "CFF ", "CFF2", "GSUB",
                                 "GPOS", "fvar", "avar", "gvar", "HVAR", "MVAR", "STAT"};

// The map is moved into the returned function, which therefore owns its tables and can outlive the
// caller's temporary. A tag not in the map gives an empty array, which is how a reader reports a
// missing table.
FontTableReader ReaderOf(TableMap tables) {
    return [tables = std::move(tables)](const char* tag) {
        auto it = tables.find(QByteArray(tag));
        return it == tables.end() ? QByteArray() : it->second;
    };
}

// Empty answers are left out, so a key in the map means the face has that table. The damage cases
// rely on this: erasing a key is the same as a face without the table.
TableMap TablesOf(const QRawFont& font) {
    TableMap tables;
    for (const char* tag : kTags)
        if (QByteArray data = font.fontTable(tag); !data.isEmpty())
            tables[tag] = data;
    return tables;
}

// Horizontal advance in pixels at the font's own pixel size, taken from the design metrics rather
// than hinted ones. If Qt returns no advance, value(0) gives a null point and the result is 0.
qreal Advance(const QRawFont& font, quint32 glyph) {
    return font.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics).value(0).x();
}

// ots-sanitize's verdict on a font file: empty when it accepts it.
QString Sanitizer(const QByteArray& file) {
    // Holds the input and the sanitizer's output; both are deleted when the function returns.
    QTemporaryDir dir;
    const QString in = dir.filePath("in.otf");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return QStringLiteral("cannot write");
    // Closing flushes the buffered bytes; otherwise the other process could read a file cut short.
    f.close();
    const ProgramRun ots = RunProgram(QStringLiteral("ots-sanitize"), {in, dir.filePath("out.otf")},
                                      RunSetup().TimeoutMs(60000));
    // A refusal gives a text that is never empty, since the package hint is appended even when the
    // tool printed nothing. The callers compare with QString(), so the tool's own messages appear
    // in the failure.
    if (!ots.finished || ots.crashed || ots.exitCode != 0)
        return ots.Out() + ots.Err() + QStringLiteral(" (ots-sanitize: package opentype-sanitizer)");
    return {};
}

// One installed font file and the facts expected of it. The package is named in the skip message,
// so that a reader knows what to install.
struct FaceCase {
    const char* name;
    const char* file;
    const char* package;
    FontOutlines outlines;
    bool bFixedPitch;
};
// GoogleTest finds this by argument lookup and prints the short name; without it, it would dump
// the struct's bytes, pointers included.
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.name;
}

class FontSubsetTest : public ::testing::TestWithParam<FaceCase> {
protected:
    void SetUp() override {
        const FaceCase& c = GetParam();
        // A font that is not installed skips the test, while one that exists but cannot be loaded
        // fails it. Either way the test body does not run, so it may take m_font as valid.
        if (!QFile::exists(QString::fromLatin1(c.file)))
            GTEST_SKIP() << c.file << " is not installed (package " << c.package << ")";
        // Without hinting the outlines are not fitted to the pixel grid, so boxes and advances can
        // be compared to fractions of a pixel.
        m_font = QRawFont(QString::fromLatin1(c.file), 256, QFont::PreferNoHinting);
        ASSERT_TRUE(m_font.isValid()) << c.file;
    }
    QRawFont m_font;
};

// The sheet's letters and the characters a reader must find again: ligature parts, umlauts, €, quotes.
const QString kText = QStringLiteral("Pflichtfach official ÄÖÜäöüß €„“ 0123456789");

TEST_P(FontSubsetTest, KeepsTheDrawnGlyphsAtTheirNumbers) {
    const TableMap tables = TablesOf(m_font);
    FontFacts facts;
    ASSERT_TRUE(ReadFontFacts(ReaderOf(tables), facts));
    EXPECT_EQ(facts.outlines, GetParam().outlines);
    EXPECT_EQ(facts.bFixedPitch, GetParam().bFixedPitch);
    EXPECT_GT(facts.nUnitsPerEm, 0);
    // The descender is signed: below the baseline is negative, so a positive value here means the
    // sign was lost.
    EXPECT_LT(facts.nDescender, 0);
    EXPECT_GT(facts.nAscender, 0);

    // Each character of kText is a single UTF-16 unit, so drawn[i] is the glyph of kText[i].
    QList<quint32> drawn = m_font.glyphIndexesForString(kText);
    std::vector<quint32> glyphs;
    std::vector<char32_t> chars;
    for (qsizetype i = 0; i < kText.size(); ++i) {
        // Glyph 0 stands for a character the face lacks, and a space draws nothing. Skipping both
        // vectors' entries together keeps glyphs[i] and chars[i] a pair. Repeated letters stay in,
        // so the subsetter also gets duplicates, such as the f of "Pflichtfach".
        if (drawn[i] == 0 || kText[i] == QLatin1Char(' '))
            continue;
        glyphs.push_back(drawn[i]);
        chars.push_back(kText[i].unicode());
    }
    // kText has 39 characters besides its spaces, so a face may lack some of them, but not about
    // half.
    ASSERT_GT(glyphs.size(), 20u) << "the face lacks the sheet's letters";
    // Z does not occur in kText. It must have an outline in the full face, or finding it empty in
    // the subset at the end would prove nothing.
    const quint32 unused = m_font.glyphIndexesForString(QStringLiteral("Z")).value(0);
    ASSERT_NE(unused, 0u);
    ASSERT_FALSE(m_font.pathForGlyph(unused).isEmpty());

    const QByteArray subset = SubsetFont(ReaderOf(tables), glyphs, chars);
    ASSERT_FALSE(subset.isEmpty());
    // Sums the tables copied from this one face, not the file's size, which for a collection would
    // count its other faces too.
    qsizetype nWhole = 0;
    for (const auto& [tag, data] : tables)
        nWhole += data.size();
    EXPECT_LT(subset.size(), nWhole / 3);
    EXPECT_EQ(Sanitizer(subset), QString());

    const QRawFont sub(subset, m_font.pixelSize(), QFont::PreferNoHinting);
    ASSERT_TRUE(sub.isValid());
    FontFacts again;
    // Reads the facts from the bytes of the new file, not through Qt's loaded font.
    ASSERT_TRUE(ReadFontFacts(TablesOfFile(subset), again));
    EXPECT_EQ(again.outlines, facts.outlines);
    EXPECT_EQ(again.nUnitsPerEm, facts.nUnitsPerEm);
    EXPECT_EQ(again.nAscender, facts.nAscender);
    // Glyph numbers kept: the same glyph draws under the same number, and the characters find it.
    EXPECT_EQ(sub.glyphIndexesForString(QStringLiteral("Pflichtfach")),
              m_font.glyphIndexesForString(QStringLiteral("Pflichtfach")));
    for (quint32 g : glyphs) {
        // Compares the bounding boxes of the outlines, in pixels at size 256, not the paths point
        // by point.
        const QRectF want = m_font.pathForGlyph(g).boundingRect(), got = sub.pathForGlyph(g).boundingRect();
        EXPECT_NEAR(got.left(), want.left(), 0.01) << g;
        EXPECT_NEAR(got.right(), want.right(), 0.01) << g;
        EXPECT_NEAR(got.top(), want.top(), 0.01) << g;
        EXPECT_NEAR(got.bottom(), want.bottom(), 0.01) << g;
        EXPECT_DOUBLE_EQ(Advance(sub, g), Advance(m_font, g)) << g;
        // FontAdvance counts in font units, so it is scaled by pixel size over units per em: 1139
        // units in an em of 2048 make 1139 * 256 / 2048 = 142.375 pixels.
        EXPECT_NEAR(FontAdvance(ReaderOf(tables), g) * m_font.pixelSize() / facts.nUnitsPerEm,
                    Advance(m_font, g), 1.0 / 64) // Qt rounds advances to 26.6 pixels
            << g;
    }
    // The number of a dropped glyph remains usable, but nothing is drawn under it.
    EXPECT_TRUE(sub.pathForGlyph(unused).isEmpty());
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faces, FontSubsetTest,
    ::testing::Values(FaceCase{"LiberationSans",
                               "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                               "fonts-liberation", FontOutlines::TrueType, false},
                      FaceCase{"LiberationMono",
                               "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
                               "fonts-liberation", FontOutlines::TrueType, true},
                      FaceCase{"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               "fonts-dejavu-core", FontOutlines::TrueType, false},
                      FaceCase{"CantarellCff", "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf",
                               "fonts-cantarell", FontOutlines::Cff, false},
                      FaceCase{"NimbusSansCff", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
                               "fonts-urw-base35", FontOutlines::Cff, false},
                      FaceCase{"WenQuanYiCollection", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                               "fonts-wqy-microhei", FontOutlines::TrueType, false}),
    [](const auto& param) { return std::string(param.param.name); });

// A variable face drawn at another weight than its default: the subset is pinned to the instance Qt
// draws, with its outlines and advances, not the default's.
#ifndef _WIN32 // Qt's FreeType font database there offers a variable file's default instance only
TEST(FontSubset, AVariableFaceIsPinnedToTheInstanceDrawn) {
    const QString file = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
    if (!QFile::exists(file))
        GTEST_SKIP() << "Inter's variable face is not installed (package fonts-inter-variable)";
    // The face is asked for by family and weight, as a program would, so Qt picks the file and the
    // instance; the path above only shows whether the package is there.
    QFont font(QStringLiteral("Inter"));
    font.setWeight(QFont::Bold);
    font.setPixelSize(256);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont bold = QRawFont::fromFont(font);
    ASSERT_TRUE(bold.isValid());
    // Qt may substitute another family, or a static Inter Bold without axes. Neither tests
    // pinning, so the test is skipped.
    if (bold.familyName() != QLatin1String("Inter") || bold.fontTable("fvar").isEmpty())
        GTEST_SKIP() << "Qt did not take Inter's variable face for Inter Bold";
    // The same file loaded directly, without a weight, is the default instance to compare with.
    const QRawFont regular(file, 256, QFont::PreferNoHinting);
    ASSERT_TRUE(regular.isValid());

    const QString text = QStringLiteral("Hamburg");
    const QList<quint32> drawn = bold.glyphIndexesForString(text);
    std::vector<quint32> glyphs(drawn.begin(), drawn.end());
    std::vector<char32_t> chars;
    for (QChar c : text)
        chars.push_back(c.unicode());
    // The tables are those of the whole variable file; the style name and weight tell the
    // subsetter which instance to pin.
    const QByteArray subset =
        SubsetFont(ReaderOf(TablesOf(bold)), glyphs, chars, bold.styleName(), bold.weight());
    ASSERT_FALSE(subset.isEmpty());
    EXPECT_EQ(Sanitizer(subset), QString());
    const QRawFont sub(subset, 256, QFont::PreferNoHinting);
    ASSERT_TRUE(sub.isValid());
    EXPECT_TRUE(sub.fontTable("fvar").isEmpty()) << "pinned: no axes left";
    int nWiderThanRegular = 0;
    for (quint32 g : glyphs) {
        const QRectF want = bold.pathForGlyph(g).boundingRect(), got = sub.pathForGlyph(g).boundingRect();
        EXPECT_NEAR(got.left(), want.left(), 0.5) << g;
        EXPECT_NEAR(got.right(), want.right(), 0.5) << g;
        EXPECT_NEAR(got.top(), want.top(), 0.5) << g;
        EXPECT_NEAR(got.bottom(), want.bottom(), 0.5) << g;
        EXPECT_NEAR(Advance(sub, g), Advance(bold, g), 1.0 / 64) << g;
        // Counts glyphs more than a pixel wider than the default's, well beyond rounding. If there
        // were none, a subset wrongly pinned to the default could pass the advance checks too.
        nWiderThanRegular += Advance(bold, g) > Advance(regular, g) + 1;
    }
    EXPECT_GT(nWiderThanRegular, 0) << "the bold instance differs from the default";
}
#endif

// Without Qt's choice of instance: pinned to the named style, or to the weight when the style names
// none, a subset has the advances HarfBuzz's own variation reader gives at that instance.
TEST(FontSubset, AVariableFaceIsPinnedToTheStyleOrWeightAsked) {
    const QString file = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
    // The file is opened directly, so the result does not depend on which face Qt's font database
    // would choose.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "Inter's variable face is not installed (package fonts-inter-variable)";
    const QByteArray data = f.readAll();
    const QRawFont regular(data, 256, QFont::PreferNoHinting);
    ASSERT_TRUE(regular.isValid());
    ASSERT_FALSE(regular.fontTable("fvar").isEmpty());

    // The blob refers to data's bytes without copying them and has no destroy callback, so data
    // must outlive it. Being declared earlier, data is destroyed later.
    std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob(
        hb_blob_create(data.constData(), static_cast<unsigned>(data.size()), HB_MEMORY_MODE_READONLY, nullptr,
                       nullptr),
        hb_blob_destroy);
    std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> face(hb_face_create(blob.get(), 0),
                                                                hb_face_destroy);
    std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)> font(hb_font_create(face.get()), hb_font_destroy);
    // Only the weight axis is set; the others keep their defaults.
    const hb_variation_t bold{HB_TAG('w', 'g', 'h', 't'), 700};
    hb_font_set_variations(font.get(), &bold, 1);
    // A new HarfBuzz font is scaled to its units per em, so its advances come in font units. This
    // factor turns them into pixels at size 256; with 2048 units per em it would be 0.125.
    const double scale = 256.0 / hb_face_get_upem(face.get());

    const QString text = QStringLiteral("Hamburg");
    const QList<quint32> drawn = regular.glyphIndexesForString(text);
    const std::vector<quint32> glyphs(drawn.begin(), drawn.end());
    std::vector<char32_t> chars;
    for (QChar c : text)
        chars.push_back(c.unicode());
    // The weight 700 is passed both times; the second round has no style name, so the weight alone
    // must lead to the same instance.
    for (const QString& style : {QStringLiteral("Bold"), QString()}) {
        SCOPED_TRACE(style.toStdString());
        // The tables come from the default instance, so the style and weight arguments are the
        // sole source of the choice.
        const QByteArray subset = SubsetFont(ReaderOf(TablesOf(regular)), glyphs, chars, style, 700);
        ASSERT_FALSE(subset.isEmpty());
        const QRawFont sub(subset, 256, QFont::PreferNoHinting);
        ASSERT_TRUE(sub.isValid());
        EXPECT_TRUE(sub.fontTable("fvar").isEmpty()) << "pinned: no axes left";
        int nWiderThanRegular = 0;
        for (quint32 g : glyphs) {
            const double want = hb_font_get_glyph_h_advance(font.get(), g) * scale;
            EXPECT_NEAR(Advance(sub, g), want, 1.0 / 64) << g;
            nWiderThanRegular += Advance(sub, g) > Advance(regular, g) + 1;
        }
        EXPECT_GT(nWiderThanRegular, 0) << "the bold instance differs from the default";
    }
}

TEST(FontSubset, ItalicAngleInWholeDegrees) {
    const QRawFont italic(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf"),
                          32);
    if (!italic.isValid())
        GTEST_SKIP() << "Liberation Sans Italic is not installed (package fonts-liberation)";
    FontFacts facts;
    ASSERT_TRUE(ReadFontFacts(ReaderOf(TablesOf(italic)), facts));
    // The angle is counted counter-clockwise from the vertical, so a face leaning to the right has
    // a negative one.
    EXPECT_EQ(facts.nItalicAngle, -12);
}

// A face without what a PDF can embed gives no file, and nothing crashes; glyph numbers past the face
// are ignored.
TEST(FontSubset, DamagedFontsGiveNoFile) {
    const QRawFont original(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                            32);
    if (!original.isValid())
        GTEST_SKIP() << "Liberation Sans is not installed (package fonts-liberation)";
    const TableMap good = TablesOf(original);
    const quint32 plain = original.glyphIndexesForString(QStringLiteral("A")).value(0);
    // Font files store numbers with the high byte first. Writing through the reference detaches
    // the shared array, so the copy in good stays intact.
    const auto put16 = [](QByteArray& b, qsizetype pos, quint16 v) {
        b[pos] = static_cast<char>(v >> 8);
        b[pos + 1] = static_cast<char>(v & 0xFF);
    };
    // Reading the facts and making a subset are expected separately, though in the rows below they
    // succeed or fail together.
    struct Case {
        const char* name;
        std::function<void(TableMap&)> damage;
        bool bFactsRead;
        bool bSubsetMade;
    };
    // Missing, truncated or zeroed header data must be refused. Noise in glyf or loca leaves the
    // facts readable, and a file is still expected. The unitsPerEm row overwrites the 16-bit field
    // at byte 18 of head.
    const Case cases[] = {
        {"intact", [](TableMap&) {}, true, true},
        {"no head", [](TableMap& t) { t.erase("head"); }, false, false},
        {"no hhea", [](TableMap& t) { t.erase("hhea"); }, false, false},
        {"no maxp", [](TableMap& t) { t.erase("maxp"); }, false, false},
        {"no outlines",
         [](TableMap& t) {
             // Both tables go, so neither TrueType nor CFF outlines are left.
             t.erase("glyf");
             t.erase("loca");
         },
         false, false},
        {"head cut short", [](TableMap& t) { t["head"].chop(1); }, false, false},
        {"unitsPerEm 0", [&](TableMap& t) { put16(t["head"], 18, 0); }, false, false},
        {"glyf of noise", [](TableMap& t) { t["glyf"].fill('\xFF'); }, true, true},
        {"loca of noise", [](TableMap& t) { t["loca"].fill('\x7F'); }, true, true},
    };
    // The reference for the comparison with out-of-range glyph numbers at the end.
    const QByteArray plainOnly = SubsetFont(ReaderOf(good), {plain}, {U'A'});
    ASSERT_FALSE(plainOnly.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each row, so that damage does not add up.
        TableMap tables = good;
        c.damage(tables);
        FontFacts facts;
        EXPECT_EQ(ReadFontFacts(ReaderOf(tables), facts), c.bFactsRead);
        // A failed read must leave outlines at None, and a successful one must set it.
        EXPECT_EQ(facts.outlines == FontOutlines::None, !c.bFactsRead);
        const QByteArray subset = SubsetFont(ReaderOf(tables), {plain}, {U'A'});
        EXPECT_EQ(!subset.isEmpty(), c.bSubsetMade);
    }
    // The glyph count is the big-endian 16-bit value at bytes 4 and 5 of maxp: 0x0A and 0x2D give
    // 2605. The casts to quint8 keep bytes from 0x80 up from turning negative. Glyphs are numbered
    // from 0, so the count itself is the first number past the face.
    const auto nGlyphs = static_cast<quint32>(original.fontTable("maxp").size() >= 6
                                                  ? (static_cast<quint8>(original.fontTable("maxp")[4]) << 8 |
                                                     static_cast<quint8>(original.fontTable("maxp")[5]))
                                                  : 0);
    // The files must match byte for byte, so the numbers past the face neither add a glyph nor
    // change a table.
    EXPECT_EQ(SubsetFont(ReaderOf(good), {plain, nGlyphs, 0xFFFFFFFFu}, {U'A'}), plainOnly);
    // With no tables to read, the advance is 0.
    EXPECT_EQ(FontAdvance([](const char*) { return QByteArray(); }, 1), 0);
}
} // namespace
