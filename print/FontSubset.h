#pragma once
#include <QByteArray>
#include <functional>
#include <vector>

// A font's tables by their four-letter tag ("glyf", "head", "cvt " …), empty when absent; QRawFont::fontTable
// fits.
using FontTableReader = std::function<QByteArray(const char* tag)>;

// What a PDF font descriptor needs, in font units.
struct TrueTypeFacts {
    int nUnitsPerEm = 0;
    int nXMin = 0, nYMin = 0, nXMax = 0, nYMax = 0; // head's bounding box
    int nAscender = 0, nDescender = 0;              // hhea (descender negative)
    int nCapHeight = 0;                             // OS/2 sCapHeight when version >= 2, else the ascender
    int nItalicAngle = 0;                           // post's italic angle, whole degrees
    int nGlyphs = 0;                                // maxp numGlyphs
    bool bFixedPitch = false;                       // post isFixedPitch
};
// False when head/hhea/maxp are missing or too short, unitsPerEm is 0, or the font has no glyf/loca (CFF).
[[nodiscard]] bool ReadTrueTypeFacts(const FontTableReader& table, TrueTypeFacts& facts);

// A TrueType file that holds the given glyphs and every glyph their composites are built from (recursively,
// with a depth limit against cycles), at their own glyph indexes; every other glyph is empty (zero length in
// loca). Glyph 0 (.notdef) is always kept. Tables: head (checkSumAdjustment recomputed, indexToLocFormat 1 =
// long loca), hhea, maxp, hmtx (advances and left side bearings of unused glyphs set to 0), loca (rebuilt),
// glyf (each glyph 4-byte aligned), and cvt , fpgm, prep copied when present. Table directory sorted by tag,
// searchRange/entrySelector/rangeShift right, table checksums right, tables 4-byte padded.
// Empty QByteArray when the font cannot be read (same cases as ReadTrueTypeFacts, or a damaged loca/glyf:
// offsets out of range, not ascending, a glyph past the table); glyph indexes >= numGlyphs are ignored.
// A kept glyph that cannot be parsed (a header cut short, component records running past the glyph, a
// component index out of range, components that form a cycle or nest too deep) also gives an empty result,
// so that no viewer is handed a glyph it could loop on.
[[nodiscard]] QByteArray SubsetTrueType(const FontTableReader& table, const std::vector<quint32>& glyphs);

// The tables of a TrueType file by tag, as SubsetTrueType writes one; empty for a tag it does not
// hold or whose entry points past the file.
FontTableReader TablesOfFile(const QByteArray& file);

// A glyph's advance in font units from hhea and hmtx (a glyph past the full metrics has the last
// one's); 0 when the tables do not hold it.
int TrueTypeAdvance(const FontTableReader& table, quint32 glyph);
