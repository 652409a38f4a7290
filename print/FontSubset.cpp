#include "print/FontSubset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {
// The fixed table sizes this unit reads up to.
constexpr qsizetype kHeadSize = 54;
constexpr qsizetype kHheaSize = 36;
constexpr qsizetype kMaxpMinSize = 6;
constexpr qsizetype kGlyphHeaderSize = 10;
// Real fonts nest composites one or two levels; anything deeper is damage or a cycle.
constexpr int kMaxComponentDepth = 16;

// Big-endian reads; callers check that the bytes are there.
quint16 U16(const QByteArray& b, qsizetype pos) {
    return static_cast<quint16>((static_cast<quint8>(b[pos]) << 8) | static_cast<quint8>(b[pos + 1]));
}
qint16 S16(const QByteArray& b, qsizetype pos) {
    return static_cast<qint16>(U16(b, pos));
}
quint32 U32(const QByteArray& b, qsizetype pos) {
    return (quint32{U16(b, pos)} << 16) | U16(b, pos + 2);
}
bool Has(const QByteArray& b, qsizetype pos, qsizetype size) {
    return pos >= 0 && size >= 0 && pos <= b.size() && size <= b.size() - pos;
}

void Put16(QByteArray& b, qsizetype pos, quint32 v) {
    b[pos] = static_cast<char>((v >> 8) & 0xFF);
    b[pos + 1] = static_cast<char>(v & 0xFF);
}
void Put32(QByteArray& b, qsizetype pos, quint32 v) {
    Put16(b, pos, v >> 16);
    Put16(b, pos + 2, v & 0xFFFF);
}
void Append16(QByteArray& b, quint32 v) {
    b.append(static_cast<char>((v >> 8) & 0xFF));
    b.append(static_cast<char>(v & 0xFF));
}
void Append32(QByteArray& b, quint32 v) {
    Append16(b, v >> 16);
    Append16(b, v & 0xFFFF);
}
void PadTo4(QByteArray& b) {
    while (b.size() % 4 != 0)
        b.append('\0');
}

// Sum of the big-endian 32-bit words, the last one filled with zeros.
quint32 Checksum(const QByteArray& b) {
    quint32 sum = 0;
    qsizetype pos = 0;
    for (; pos + 4 <= b.size(); pos += 4)
        sum += U32(b, pos);
    quint32 last = 0;
    for (int shift = 24; pos < b.size(); ++pos, shift -= 8)
        last |= quint32{static_cast<quint8>(b[pos])} << shift;
    return sum + last;
}

struct Tables {
    QByteArray head, hhea, maxp, loca, glyf;
    int nGlyphs = 0;
};

bool ReadTables(const FontTableReader& table, Tables& t) {
    t.head = table("head");
    t.hhea = table("hhea");
    t.maxp = table("maxp");
    t.loca = table("loca");
    t.glyf = table("glyf");
    if (t.head.size() < kHeadSize || t.hhea.size() < kHheaSize || t.maxp.size() < kMaxpMinSize)
        return false;
    if (U16(t.head, 18) == 0 || t.loca.isEmpty() || t.glyf.isEmpty())
        return false;
    t.nGlyphs = U16(t.maxp, 4);
    return true;
}

// Glyph g's bytes are glyf[offsets[g], offsets[g + 1]); false on a loca that does not describe glyf.
bool ReadLoca(const Tables& t, std::vector<quint32>& offsets) {
    const qint16 format = S16(t.head, 50);
    if (format != 0 && format != 1)
        return false;
    const qsizetype entry = format == 0 ? 2 : 4;
    const qsizetype count = qsizetype{t.nGlyphs} + 1;
    if (t.loca.size() / entry < count)
        return false;
    offsets.resize(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 offset = format == 0 ? quint32{U16(t.loca, 2 * i)} * 2 : U32(t.loca, 4 * i);
        if (offset > static_cast<quint32>(t.glyf.size()) || (i > 0 && offset < offsets[i - 1]))
            return false;
        offsets[static_cast<size_t>(i)] = offset;
    }
    return true;
}

class CGlyphClosure {
public:
    CGlyphClosure(const QByteArray& glyf, const std::vector<quint32>& offsets, int nGlyphs)
        : m_glyf(glyf), m_offsets(offsets), m_state(static_cast<size_t>(nGlyphs), kUnseen) {}

    // Marks the glyph and all its components as kept; false when one of them is damaged.
    bool Keep(quint32 glyph, int depth = 0) {
        if (m_state[glyph] == kKept)
            return true;
        if (m_state[glyph] == kOpen || depth > kMaxComponentDepth)
            return false;
        m_state[glyph] = kOpen;
        const qsizetype start = m_offsets[glyph];
        const qsizetype end = m_offsets[glyph + 1];
        if (end > start) {
            if (end - start < kGlyphHeaderSize)
                return false;
            if (S16(m_glyf, start) < 0 && !KeepComponents(start + kGlyphHeaderSize, end, depth))
                return false;
        }
        m_state[glyph] = kKept;
        return true;
    }
    bool IsKept(size_t glyph) const { return m_state[glyph] == kKept; }

private:
    enum : quint8 { kUnseen, kOpen, kKept };
    enum : quint16 {
        kArgsAreWords = 0x0001,
        kHaveScale = 0x0008,
        kMoreComponents = 0x0020,
        kHaveXYScale = 0x0040,
        kHaveTwoByTwo = 0x0080,
    };

    bool KeepComponents(qsizetype pos, qsizetype end, int depth) {
        quint16 flags = 0;
        do {
            if (end - pos < 4)
                return false;
            flags = U16(m_glyf, pos);
            const quint32 component = U16(m_glyf, pos + 2);
            qsizetype size = 4 + ((flags & kArgsAreWords) ? 4 : 2);
            if (flags & kHaveScale)
                size += 2;
            else if (flags & kHaveXYScale)
                size += 4;
            else if (flags & kHaveTwoByTwo)
                size += 8;
            if (end - pos < size || component >= m_state.size() || !Keep(component, depth + 1))
                return false;
            pos += size;
        } while (flags & kMoreComponents);
        // Instructions after the last component stay in the copied bytes as they are.
        return true;
    }

    const QByteArray& m_glyf;
    const std::vector<quint32>& m_offsets;
    std::vector<quint8> m_state;
};

// hmtx with only the kept glyphs' metrics, and the count of full metrics it holds.
std::pair<QByteArray, int> BuildHmtx(const QByteArray& hmtx, int nLongIn, const CGlyphClosure& closure,
                                     int nGlyphs) {
    std::vector<quint16> advances(static_cast<size_t>(nGlyphs), 0);
    std::vector<quint16> bearings(static_cast<size_t>(nGlyphs), 0);
    const int nLong = std::min(nLongIn, nGlyphs);
    quint16 lastAdvance = 0;
    for (int g = 0; g < nGlyphs; ++g) {
        // Glyphs past the full metrics share the last advance; metrics beyond a short table read as 0.
        qsizetype bearingPos = 0;
        if (g < nLong) {
            const qsizetype pos = qsizetype{g} * 4;
            lastAdvance = Has(hmtx, pos, 2) ? U16(hmtx, pos) : 0;
            bearingPos = pos + 2;
        } else {
            bearingPos = qsizetype{nLongIn} * 4 + qsizetype{g - nLongIn} * 2;
        }
        if (!closure.IsKept(static_cast<size_t>(g)))
            continue;
        advances[static_cast<size_t>(g)] = lastAdvance;
        bearings[static_cast<size_t>(g)] = Has(hmtx, bearingPos, 2) ? U16(hmtx, bearingPos) : 0;
    }
    int nLongOut = nGlyphs;
    while (nLongOut > 1 &&
           advances[static_cast<size_t>(nLongOut - 1)] == advances[static_cast<size_t>(nLongOut - 2)])
        --nLongOut;
    QByteArray out;
    out.reserve(qsizetype{nLongOut} * 4 + qsizetype{nGlyphs - nLongOut} * 2);
    for (int g = 0; g < nGlyphs; ++g) {
        if (g < nLongOut)
            Append16(out, advances[static_cast<size_t>(g)]);
        Append16(out, bearings[static_cast<size_t>(g)]);
    }
    return {out, nLongOut};
}

// The file around the tables: directory sorted by tag, tables padded, checksums and head's adjustment.
QByteArray BuildFile(std::vector<std::pair<QByteArray, QByteArray>> tables) {
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const quint32 count = static_cast<quint32>(tables.size());
    quint32 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    Append32(file, 0x00010000);
    Append16(file, count);
    Append16(file, power * 16);
    Append16(file, log2);
    Append16(file, count * 16 - power * 16);
    qsizetype offset = 12 + qsizetype{count} * 16;
    qsizetype headOffset = -1;
    for (const auto& [tag, data] : tables) {
        file.append(tag);
        Append32(file, Checksum(data));
        Append32(file, static_cast<quint32>(offset));
        Append32(file, static_cast<quint32>(data.size()));
        if (tag == "head")
            headOffset = offset;
        offset += (data.size() + 3) / 4 * 4;
    }
    file.reserve(offset);
    for (const auto& table : tables) {
        file.append(table.second);
        PadTo4(file);
    }
    if (headOffset >= 0)
        Put32(file, headOffset + 8, 0xB1B0AFBAu - Checksum(file));
    return file;
}
} // namespace

bool ReadTrueTypeFacts(const FontTableReader& table, TrueTypeFacts& facts) {
    Tables t;
    if (!ReadTables(table, t))
        return false;
    facts = TrueTypeFacts{};
    facts.nUnitsPerEm = U16(t.head, 18);
    facts.nXMin = S16(t.head, 36);
    facts.nYMin = S16(t.head, 38);
    facts.nXMax = S16(t.head, 40);
    facts.nYMax = S16(t.head, 42);
    facts.nAscender = S16(t.hhea, 4);
    facts.nDescender = S16(t.hhea, 6);
    facts.nGlyphs = t.nGlyphs;
    facts.nCapHeight = facts.nAscender;
    const QByteArray os2 = table("OS/2");
    if (Has(os2, 88, 2) && U16(os2, 0) >= 2)
        facts.nCapHeight = S16(os2, 88);
    const QByteArray post = table("post");
    if (Has(post, 12, 4)) {
        const auto angle = static_cast<qint32>(U32(post, 4));
        facts.nItalicAngle = static_cast<int>(std::lround(angle / 65536.0));
        facts.bFixedPitch = U32(post, 12) != 0;
    }
    return true;
}

QByteArray SubsetTrueType(const FontTableReader& table, const std::vector<quint32>& glyphs) {
    Tables t;
    std::vector<quint32> offsets;
    // Without glyph 0 there is no .notdef to keep.
    if (!ReadTables(table, t) || t.nGlyphs == 0 || !ReadLoca(t, offsets))
        return {};
    CGlyphClosure closure(t.glyf, offsets, t.nGlyphs);
    if (!closure.Keep(0))
        return {};
    for (quint32 glyph : glyphs)
        if (glyph < static_cast<quint32>(t.nGlyphs) && !closure.Keep(glyph))
            return {};

    QByteArray glyf;
    QByteArray loca;
    loca.reserve((qsizetype{t.nGlyphs} + 1) * 4);
    // The bounding box of the glyphs kept: a reader may size or place its glyph images by head's
    // box, and the whole font's box can be far larger than what is drawn.
    int nXMin = 0, nYMin = 0, nXMax = 0, nYMax = 0;
    bool bAnyOutline = false;
    for (int g = 0; g < t.nGlyphs; ++g) {
        Append32(loca, static_cast<quint32>(glyf.size()));
        if (!closure.IsKept(static_cast<size_t>(g)))
            continue;
        const qsizetype start = offsets[static_cast<size_t>(g)];
        const qsizetype end = offsets[static_cast<size_t>(g) + 1];
        if (end > start) { // the closure checked that the header is whole
            const int x0 = S16(t.glyf, start + 2), y0 = S16(t.glyf, start + 4);
            const int x1 = S16(t.glyf, start + 6), y1 = S16(t.glyf, start + 8);
            nXMin = bAnyOutline ? std::min(nXMin, x0) : x0;
            nYMin = bAnyOutline ? std::min(nYMin, y0) : y0;
            nXMax = bAnyOutline ? std::max(nXMax, x1) : x1;
            nYMax = bAnyOutline ? std::max(nYMax, y1) : y1;
            bAnyOutline = true;
        }
        glyf.append(t.glyf.constData() + start, end - start);
        PadTo4(glyf);
    }
    Append32(loca, static_cast<quint32>(glyf.size()));

    auto [hmtx, nLong] = BuildHmtx(table("hmtx"), U16(t.hhea, 34), closure, t.nGlyphs);
    QByteArray head = t.head.left(kHeadSize);
    Put32(head, 8, 0);
    Put16(head, 36, static_cast<quint16>(nXMin));
    Put16(head, 38, static_cast<quint16>(nYMin));
    Put16(head, 40, static_cast<quint16>(nXMax));
    Put16(head, 42, static_cast<quint16>(nYMax));
    Put16(head, 50, 1);
    QByteArray hhea = t.hhea.left(kHheaSize);
    Put16(hhea, 34, static_cast<quint32>(nLong));

    std::vector<std::pair<QByteArray, QByteArray>> tables = {{"head", head}, {"hhea", hhea}, {"maxp", t.maxp},
                                                             {"hmtx", hmtx}, {"loca", loca}, {"glyf", glyf}};
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        QByteArray data = table(tag);
        if (!data.isEmpty())
            tables.emplace_back(QByteArray(tag), std::move(data));
    }
    return BuildFile(std::move(tables));
}

FontTableReader TablesOfFile(const QByteArray& file) {
    return [file](const char* tag) {
        if (!Has(file, 0, 12))
            return QByteArray();
        const int nTables = U16(file, 4);
        for (int i = 0; i < nTables && Has(file, 12 + qsizetype{i} * 16, 16); ++i) {
            const qsizetype entry = 12 + qsizetype{i} * 16;
            if (file.mid(entry, 4) != QByteArray(tag, 4))
                continue;
            const qsizetype offset = U32(file, entry + 8), size = U32(file, entry + 12);
            return Has(file, offset, size) ? file.mid(offset, size) : QByteArray();
        }
        return QByteArray();
    };
}

int TrueTypeAdvance(const FontTableReader& table, quint32 glyph) {
    const QByteArray hhea = table("hhea");
    if (!Has(hhea, 34, 2))
        return 0;
    const qsizetype nLong = U16(hhea, 34);
    if (nLong == 0)
        return 0;
    const QByteArray hmtx = table("hmtx");
    const qsizetype pos = 4 * std::min<qsizetype>(glyph, nLong - 1);
    return Has(hmtx, pos, 2) ? U16(hmtx, pos) : 0;
}
