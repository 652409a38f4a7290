#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

struct hb_face_t;

// A font's tables by their four-letter tag ("glyf", "head", "CFF " …), empty when absent; QRawFont::fontTable
// fits. Of a collection it gives the tables of one face.
using FontTableReader = std::function<QByteArray(const char* tag)>;

// How a face's glyphs are described, which decides how a PDF embeds it.
enum class FontOutlines {
    None,     // no table a PDF can embed (a Type 1 face, a bitmap face, damage)
    TrueType, // glyf/loca: FontFile2
    Cff,      // CFF or CFF2 in an OpenType file: FontFile3 /OpenType
};

// What a PDF font descriptor needs, in font units.
struct FontFacts {
    FontOutlines outlines = FontOutlines::None;
    int nUnitsPerEm = 0;
    int nXMin = 0, nYMin = 0, nXMax = 0, nYMax = 0; // head's bounding box
    int nAscender = 0, nDescender = 0;              // hhea (descender negative)
    int nCapHeight = 0;                             // OS/2 sCapHeight when version >= 2, else the ascender
    int nItalicAngle = 0;                           // post's italic angle, whole degrees
    int nGlyphs = 0;                                // maxp numGlyphs
    bool bFixedPitch = false;                       // post isFixedPitch
};
// False, with outlines None, when head/hhea/maxp are missing or too short, unitsPerEm is 0, or the face
// has neither glyf/loca nor CFF/CFF2.
[[nodiscard]] bool ReadFontFacts(const FontTableReader& table, FontFacts& facts);
// The same of a face HarfBuzz reads, without copying its outlines.
[[nodiscard]] bool ReadFaceFacts(hb_face_t* face, FontFacts& facts);

// The face as an OpenType file that HarfBuzz's subsetter made: the given glyphs and what they are built
// from, at their own glyph numbers (so a PDF's glyph codes stay valid), with a cmap of the given
// characters. A variable face is pinned to the named instance whose style name is style, else to the
// weight on its wght axis, its other axes at their defaults. Empty when the face cannot be read or
// subset; glyph numbers past the face are ignored.
[[nodiscard]] QByteArray SubsetFont(const FontTableReader& table, const std::vector<quint32>& glyphs,
                                    const std::vector<char32_t>& chars, const QString& style = {},
                                    int nWeight = 400);

// The same subset made from a face HarfBuzz reads from its file (a face of a collection as it stands),
// without copying its tables into a file of their own first.
[[nodiscard]] QByteArray SubsetFace(hb_face_t* face, const std::vector<quint32>& glyphs,
                                    const std::vector<char32_t>& chars, const QString& style = {},
                                    int nWeight = 400);

// The tables of an OpenType file by tag; empty for a tag it does not hold.
FontTableReader TablesOfFile(const QByteArray& file);

// A glyph's default advance in font units from hhea and hmtx (a glyph past the full metrics has the
// last one's; HVAR not applied); 0 when the tables do not hold it.
int FontAdvance(const FontTableReader& table, quint32 glyph);
