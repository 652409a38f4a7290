#include "print/FontSubset.h"
#include "tests/support/TrueTypeBytes.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {
using TrueTypeBytes::Checksum;
using TrueTypeBytes::U16;
using TrueTypeBytes::U32;
using TableMap = std::map<QByteArray, QByteArray>;

void Put16(QByteArray& b, qsizetype pos, quint16 v) {
    b[pos] = static_cast<char>(v >> 8);
    b[pos + 1] = static_cast<char>(v & 0xFF);
}

FontTableReader ReaderOf(TableMap tables) {
    return [tables = std::move(tables)](const char* tag) {
        auto it = tables.find(QByteArray(tag));
        return it == tables.end() ? QByteArray() : it->second;
    };
}

QRawFont LoadFont(const char* family) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(256);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
}

TableMap TablesOf(const QRawFont& font) {
    TableMap tables;
    for (const char* tag :
         {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep", "OS/2", "post"})
        if (QByteArray data = font.fontTable(tag); !data.isEmpty())
            tables[tag] = data;
    return tables;
}

// The tables of a font file as its directory gives them; checks each checksum on the way.
TableMap TableMapOfFile(const QByteArray& file) {
    EXPECT_EQ(TrueTypeBytes::TableWithWrongChecksum(file), QByteArray());
    TableMap tables;
    const int count = U16(file, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 12 + qsizetype{i} * 16;
        tables[file.mid(rec, 4)] = file.mid(U32(file, rec + 8), U32(file, rec + 12));
    }
    return tables;
}

quint32 GlyphStart(const TableMap& t, quint32 glyph) {
    const QByteArray& loca = t.at("loca");
    return U16(t.at("head"), 50) == 1 ? U32(loca, glyph * 4) : U16(loca, glyph * 2) * 2u;
}

QByteArray GlyphBytes(const TableMap& t, quint32 glyph) {
    const quint32 start = GlyphStart(t, glyph);
    return t.at("glyf").mid(start, GlyphStart(t, glyph + 1) - start);
}

// Glyph indexes a composite refers to, and where each index sits in the glyph.
std::vector<std::pair<quint16, qsizetype>> Components(const QByteArray& glyph) {
    std::vector<std::pair<quint16, qsizetype>> out;
    if (glyph.size() < 10 || static_cast<qint16>(U16(glyph, 0)) >= 0)
        return out;
    qsizetype pos = 10;
    quint16 flags = 0;
    do {
        flags = U16(glyph, pos);
        out.emplace_back(U16(glyph, pos + 2), pos + 2);
        pos += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
    } while (flags & 0x20);
    return out;
}

quint32 FindComposite(const TableMap& t) {
    const int nGlyphs = U16(t.at("maxp"), 4);
    for (int g = 1; g < nGlyphs; ++g)
        if (Components(GlyphBytes(t, static_cast<quint32>(g))).size() >= 2)
            return static_cast<quint32>(g);
    return 0;
}

quint32 GlyphOf(const QRawFont& font, char c) {
    return font.glyphIndexesForString(QString(QLatin1Char(c))).value(0);
}

qreal Advance(const QRawFont& font, quint32 glyph) {
    return font.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics).value(0).x();
}

struct FontCase {
    const char* family;
    bool bFixedPitch;
};
void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.family;
}

class FontSubsetTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontSubsetTest, KeepsRequestedGlyphsAndTheirComponentsOnly) {
    const QRawFont original = LoadFont(GetParam().family);
    ASSERT_TRUE(original.isValid());
    ASSERT_EQ(original.familyName(), QString::fromLatin1(GetParam().family));
    const TableMap tables = TablesOf(original);
    const quint32 composite = FindComposite(tables);
    ASSERT_NE(composite, 0u) << "no composite glyph with two components";
    std::set<quint32> components;
    for (const auto& c : Components(GlyphBytes(tables, composite)))
        components.insert(c.first);

    const std::vector<quint32> requested = {GlyphOf(original, 'A'), GlyphOf(original, 'g'), composite};
    const quint32 unused = GlyphOf(original, 'Z');
    ASSERT_FALSE(components.count(unused));
    ASSERT_FALSE(original.pathForGlyph(unused).isEmpty());

    const QByteArray subset = SubsetTrueType(ReaderOf(tables), requested);
    ASSERT_FALSE(subset.isEmpty());
    EXPECT_LT(subset.size(), tables.at("glyf").size() / 4);
    const QRawFont sub(subset, original.pixelSize(), QFont::PreferNoHinting);
    ASSERT_TRUE(sub.isValid());

    std::set<quint32> kept(requested.begin(), requested.end());
    kept.insert(components.begin(), components.end());
    kept.insert(0);
    for (quint32 g : kept) {
        EXPECT_FALSE(original.pathForGlyph(g).isEmpty() && g != 0) << g;
        EXPECT_EQ(sub.pathForGlyph(g), original.pathForGlyph(g)) << g;
        EXPECT_EQ(Advance(sub, g), Advance(original, g)) << g;
    }
    EXPECT_TRUE(sub.pathForGlyph(unused).isEmpty());
    EXPECT_EQ(Advance(sub, unused), 0);

    // The file's own structure: sorted directory, search fields, checksums, loca long and rebuilt.
    const int count = U16(subset, 4);
    EXPECT_EQ(count, 6 + int(tables.count("cvt ") + tables.count("fpgm") + tables.count("prep")));
    int power = 1, log2 = 0;
    while (power * 2 <= count)
        power *= 2, ++log2;
    EXPECT_EQ(U16(subset, 6), power * 16);
    EXPECT_EQ(U16(subset, 8), log2);
    EXPECT_EQ(U16(subset, 10), count * 16 - power * 16);
    for (int i = 1; i < count; ++i)
        EXPECT_LT(subset.mid(12 + (i - 1) * 16, 4), subset.mid(12 + i * 16, 4));
    EXPECT_EQ(Checksum(subset), 0xB1B0AFBAu);
    const TableMap out = TableMapOfFile(subset);
    EXPECT_EQ(U16(out.at("head"), 50), 1);
    // head's box is the kept glyphs' own.
    int box[4] = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (quint32 g : kept) {
        const QByteArray glyph = GlyphBytes(tables, g);
        if (glyph.size() < 10)
            continue;
        box[0] = std::min(box[0], int(qint16(U16(glyph, 2))));
        box[1] = std::min(box[1], int(qint16(U16(glyph, 4))));
        box[2] = std::max(box[2], int(qint16(U16(glyph, 6))));
        box[3] = std::max(box[3], int(qint16(U16(glyph, 8))));
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int(qint16(U16(out.at("head"), 36 + 2 * i))), box[i]) << "box " << i;
    TrueTypeFacts facts;
    ASSERT_TRUE(ReadTrueTypeFacts(::TablesOfFile(subset), facts));
    EXPECT_EQ(facts.nXMax, box[2]);
    for (const char* tag : {"cvt ", "fpgm", "prep", "maxp"})
        EXPECT_EQ(out.count(tag) ? out.at(tag) : QByteArray(),
                  tables.count(tag) ? tables.at(tag) : QByteArray());
    for (quint32 g : kept)
        EXPECT_EQ(GlyphBytes(out, g).left(GlyphBytes(tables, g).size()), GlyphBytes(tables, g)) << g;
    // Advances in font units, from the original and from the subset alike; none for an unused glyph.
    for (quint32 g : kept) {
        const int nUnits = TrueTypeAdvance(ReaderOf(tables), g);
        EXPECT_EQ(nUnits, TrueTypeAdvance(::TablesOfFile(subset), g)) << g;
        EXPECT_NEAR(nUnits * original.pixelSize() / facts.nUnitsPerEm, Advance(original, g), 1e-6) << g;
    }
    EXPECT_EQ(TrueTypeAdvance(::TablesOfFile(subset), unused), 0);
    EXPECT_EQ(TrueTypeAdvance([](const char*) { return QByteArray(); }, 1), 0);
}

TEST_P(FontSubsetTest, ReadsFacts) {
    const TableMap tables = TablesOf(LoadFont(GetParam().family));
    TrueTypeFacts facts;
    ASSERT_TRUE(ReadTrueTypeFacts(ReaderOf(tables), facts));
    EXPECT_EQ(facts.nUnitsPerEm, 2048);
    EXPECT_EQ(facts.nGlyphs, U16(tables.at("maxp"), 4));
    EXPECT_EQ(facts.bFixedPitch, GetParam().bFixedPitch);
    EXPECT_EQ(facts.nItalicAngle, 0);
    EXPECT_LT(facts.nXMin, 0);
    EXPECT_GT(facts.nXMax, facts.nUnitsPerEm / 2);
    EXPECT_LT(facts.nDescender, 0);
    EXPECT_GT(facts.nAscender, facts.nCapHeight);
    EXPECT_GT(facts.nCapHeight, facts.nUnitsPerEm / 2);
}

INSTANTIATE_TEST_SUITE_P(Liberation, FontSubsetTest,
                         ::testing::Values(FontCase{"Liberation Sans", false},
                                           FontCase{"Liberation Mono", true}),
                         [](const auto& param) { return std::string(param.param.family).substr(11); });

TEST(FontSubset, ItalicAngleInWholeDegrees) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setItalic(true);
    const QRawFont italic = QRawFont::fromFont(font);
    ASSERT_EQ(italic.style(), QFont::StyleItalic);
    TrueTypeFacts facts;
    ASSERT_TRUE(ReadTrueTypeFacts(ReaderOf(TablesOf(italic)), facts));
    EXPECT_EQ(facts.nItalicAngle, -12);
}

// The Liberation fonts carry a short loca (offsets halved, 16 bits); a long one must give the same file.
TEST(FontSubset, ShortLocaReadsLikeLongLoca) {
    const QRawFont original = LoadFont("Liberation Sans");
    const std::vector<quint32> glyphs = {GlyphOf(original, 'x'), GlyphOf(original, 'y')};
    const QByteArray small = SubsetTrueType(ReaderOf(TablesOf(original)), glyphs);
    ASSERT_FALSE(small.isEmpty());
    TableMap tables = TableMapOfFile(small);
    const QByteArray& loca = tables.at("loca");
    QByteArray shortLoca;
    for (qsizetype i = 0; i < loca.size(); i += 4) {
        ASSERT_LT(U32(loca, i), 0x20000u);
        shortLoca.append(2, '\0');
        Put16(shortLoca, shortLoca.size() - 2, static_cast<quint16>(U32(loca, i) / 2));
    }
    tables["loca"] = shortLoca;
    Put16(tables["head"], 50, 0);
    EXPECT_EQ(SubsetTrueType(ReaderOf(tables), glyphs), small);
}

// Damaged fonts give no file, and nothing crashes; damage outside the kept glyphs does not matter.
TEST(FontSubset, DamagedFonts) {
    const QRawFont original = LoadFont("Liberation Sans");
    const TableMap good = TablesOf(original);
    const quint32 composite = FindComposite(good);
    ASSERT_NE(composite, 0u);
    const quint32 plain = GlyphOf(original, 'A');
    const int nGlyphs = U16(good.at("maxp"), 4);
    const bool bLong = U16(good.at("head"), 50) == 1;
    const auto setLoca = [&](TableMap& t, int index, quint32 offset) {
        if (bLong) {
            Put16(t["loca"], index * 4, static_cast<quint16>(offset >> 16));
            Put16(t["loca"], index * 4 + 2, static_cast<quint16>(offset));
        } else {
            Put16(t["loca"], index * 2, static_cast<quint16>(offset / 2));
        }
    };
    const auto pointComponent = [&](TableMap& t, quint16 target) {
        Put16(t["glyf"], GlyphStart(t, composite) + Components(GlyphBytes(t, composite)).front().second,
              target);
    };

    struct Case {
        const char* name;
        std::function<void(TableMap&)> damage;
        std::vector<quint32> glyphs;
        bool bFactsRead;
        bool bSubsetMade;
    };
    const Case cases[] = {
        {"intact", [](TableMap&) {}, {plain, composite}, true, true},
        {"no head", [](TableMap& t) { t.erase("head"); }, {plain}, false, false},
        {"no hhea", [](TableMap& t) { t.erase("hhea"); }, {plain}, false, false},
        {"no maxp", [](TableMap& t) { t.erase("maxp"); }, {plain}, false, false},
        {"no loca", [](TableMap& t) { t.erase("loca"); }, {plain}, false, false},
        {"no glyf", [](TableMap& t) { t.erase("glyf"); }, {plain}, false, false},
        {"no hmtx", [](TableMap& t) { t.erase("hmtx"); }, {plain}, true, true},
        {"head cut short", [](TableMap& t) { t["head"].chop(1); }, {plain}, false, false},
        {"hhea cut short", [](TableMap& t) { t["hhea"].chop(1); }, {plain}, false, false},
        {"unitsPerEm 0", [](TableMap& t) { Put16(t["head"], 18, 0); }, {plain}, false, false},
        {"unknown loca format", [](TableMap& t) { Put16(t["head"], 50, 2); }, {plain}, true, false},
        {"loca cut short",
         [&](TableMap& t) { t["loca"].truncate((nGlyphs + 1) * (bLong ? 4 : 2) - 1); },
         {plain},
         true,
         false},
        {"offset past glyf",
         [&](TableMap& t) { setLoca(t, nGlyphs, static_cast<quint32>(t["glyf"].size()) + 4); },
         {plain},
         true,
         false},
        {"offsets not ascending", [&](TableMap& t) { setLoca(t, nGlyphs / 2, 0); }, {plain}, true, false},
        {"composite points at itself",
         [&](TableMap& t) { pointComponent(t, static_cast<quint16>(composite)); },
         {composite},
         true,
         false},
        {"composite points past the glyphs",
         [&](TableMap& t) { pointComponent(t, static_cast<quint16>(nGlyphs)); },
         {composite},
         true,
         false},
        {"damaged composite left out",
         [&](TableMap& t) { pointComponent(t, static_cast<quint16>(composite)); },
         {plain},
         true,
         true},
        {"glyph index out of range", [](TableMap&) {}, {plain, quint32(nGlyphs), 0xFFFFFFFFu}, true, true},
    };
    const QByteArray plainOnly = SubsetTrueType(ReaderOf(good), {plain});
    ASSERT_FALSE(plainOnly.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableMap tables = good;
        c.damage(tables);
        TrueTypeFacts facts;
        EXPECT_EQ(ReadTrueTypeFacts(ReaderOf(tables), facts), c.bFactsRead);
        const QByteArray subset = SubsetTrueType(ReaderOf(tables), c.glyphs);
        EXPECT_EQ(!subset.isEmpty(), c.bSubsetMade);
        if (!subset.isEmpty()) {
            EXPECT_TRUE(QRawFont(subset, 32).isValid());
        }
    }
    EXPECT_EQ(SubsetTrueType(ReaderOf(good), {plain, quint32(nGlyphs), 0xFFFFFFFFu}), plainOnly);
}
} // namespace
