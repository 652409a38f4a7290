#include "print/FontSubset.h"

#include <algorithm>
#include <cmath>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <map>
#include <memory>
#include <string>

namespace {
// ReadFontFacts and FontAdvance compare tables with these sizes first, because the fixed offsets
// they then read are not checked one by one.
constexpr qsizetype kHeadSize = 54;
constexpr qsizetype kHheaSize = 36;
constexpr qsizetype kMaxpMinSize = 6;

// Every table that outlines, metrics, names and variations of a face live in. Layout tables stay out:
// a PDF places each glyph itself.
constexpr const char* kTables[] = {"head", "hhea", "maxp", "hmtx", "cmap", "OS/2", "post", "name", "loca",
                                   "glyf", "cvt ", "fpgm", "prep", "gasp", "CFF ", "CFF2", "VORG", "vhea",
                                   "vmtx", "fvar", "avar", "gvar", "HVAR", "VVAR", "MVAR", "STAT", "cvar"};

// Font files are big-endian: the bytes 03 E8 give 1000. The caller must have checked that pos + 1
// lies inside the array.
quint16 U16(const QByteArray& b, qsizetype pos) {
    return static_cast<quint16>((static_cast<quint8>(b[pos]) << 8) | static_cast<quint8>(b[pos + 1]));
}
// Same bytes taken as two's complement: FF 38 gives -200, as a descender would have.
qint16 S16(const QByteArray& b, qsizetype pos) {
    return static_cast<qint16>(U16(b, pos));
}
quint32 U32(const QByteArray& b, qsizetype pos) {
    return (quint32{U16(b, pos)} << 16) | U16(b, pos + 2);
}
// Compares size with what is left after pos instead of adding the two, so a large value cannot
// overflow the sum.
bool Has(const QByteArray& b, qsizetype pos, qsizetype size) {
    return pos >= 0 && size >= 0 && pos <= b.size() && size <= b.size() - pos;
}

// HarfBuzz objects are reference counted; these deleters give up one reference, and the object
// lives on while another holder has its own.
struct BlobFree {
    void operator()(hb_blob_t* p) const { hb_blob_destroy(p); }
};
struct FaceFree {
    void operator()(hb_face_t* p) const { hb_face_destroy(p); }
};
struct InputFree {
    void operator()(hb_subset_input_t* p) const { hb_subset_input_destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobFree>;
using Face = std::unique_ptr<hb_face_t, FaceFree>;

// The blob shares the bytes: a QByteArray is not copied while it is only read.
Blob BlobOf(const QByteArray& bytes) {
    // This heap copy shares the buffer and keeps it alive until HarfBuzz lets go of the blob and
    // calls the lambda, which may be long after the caller's array is gone.
    auto* pKeep = new QByteArray(bytes);
    return Blob(hb_blob_create(pKeep->constData(), static_cast<unsigned>(pKeep->size()),
                               HB_MEMORY_MODE_READONLY, pKeep,
                               [](void* p) { delete static_cast<QByteArray*>(p); }));
}

// Copies the data, so the result outlives the blob.
QByteArray BytesOf(hb_blob_t* blob) {
    unsigned nLength = 0;
    const char* pData = hb_blob_get_data(blob, &nLength);
    return pData ? QByteArray(pData, static_cast<qsizetype>(nLength)) : QByteArray();
}

// The face's tables as one OpenType file that HarfBuzz reads: a collection's face or a face Qt holds
// only by its tables becomes a file of its own.
Face FaceOf(const FontTableReader& table) {
    Face builder(hb_face_builder_create());
    bool bAny = false;
    for (const char* tag : kTables) {
        const QByteArray data = table(tag);
        if (data.isEmpty())
            continue;
        Blob blob = BlobOf(data);
        // The call stands left of the ||, so each table is added even when bAny is already true.
        bAny = hb_face_builder_add_table(builder.get(), hb_tag_from_string(tag, 4), blob.get()) || bAny;
    }
    if (!bAny)
        return nullptr;
    // The new face keeps its own reference to the file, so the builder and this blob may go at
    // return.
    Blob file(hb_face_reference_blob(builder.get()));
    return Face(hb_face_create(file.get(), 0));
}

// A missing name gives an empty string; one longer than the buffer is cut.
QString NameText(hb_face_t* face, hb_ot_name_id_t id) {
    char16_t text[128];
    unsigned nLength = 128;
    nLength = hb_ot_name_get_utf16(face, id, hb_language_from_string("en", -1), &nLength,
                                   reinterpret_cast<uint16_t*>(text)) > 0
                  ? nLength
                  : 0;
    return QString(reinterpret_cast<const QChar*>(text), static_cast<qsizetype>(nLength));
}

// Pins every axis of a variable face: to the named instance of the style drawn, else the weight.
void PinInstance(hb_subset_input_t* input, hb_face_t* face, const QString& style, int nWeight) {
    // A static face has no axes and needs no pinning. Above 64 axes the input is left as it is
    // too.
    const unsigned nAxes = hb_ot_var_get_axis_count(face);
    if (nAxes == 0 || nAxes > 64)
        return;
    std::vector<hb_ot_var_axis_info_t> axes(nAxes);
    unsigned nGot = nAxes;
    hb_ot_var_get_axis_infos(face, 0, &nGot, axes.data());
    axes.resize(nGot);
    std::vector<float> coords;
    const unsigned nInstances = hb_ot_var_get_named_instance_count(face);
    // Stops at the first instance whose name matches, since coords is then filled; an empty style
    // skips the search.
    for (unsigned i = 0; i < nInstances && coords.empty() && !style.isEmpty(); ++i) {
        if (NameText(face, hb_ot_var_named_instance_get_subfamily_name_id(face, i))
                .compare(style, Qt::CaseInsensitive) != 0)
            continue;
        unsigned nCoords = nGot;
        coords.resize(nGot);
        hb_ot_var_named_instance_get_design_coords(face, i, &nCoords, coords.data());
        coords.resize(nCoords);
    }
    for (size_t a = 0; a < axes.size(); ++a) {
        const hb_ot_var_axis_info_t& axis = axes[a];
        float value = axis.default_value;
        if (a < coords.size())
            value = coords[a];
        else if (axis.tag == HB_TAG('w', 'g', 'h', 't'))
            value = static_cast<float>(nWeight);
        // Keeps the value within the axis: weight 900 on an axis from 100 to 700 is pinned at 700.
        value = std::clamp(value, axis.min_value, axis.max_value);
        hb_subset_input_pin_axis_location(input, face, axis.tag, value);
    }
}
} // namespace

namespace {
// The facts from the tables; has tells whether a table is there without reading it.
template <class Present> bool ReadFacts(const FontTableReader& table, Present has, FontFacts& facts) {
    facts = FontFacts{};
    const QByteArray head = table("head"), hhea = table("hhea"), maxp = table("maxp");
    if (head.size() < kHeadSize || hhea.size() < kHheaSize || maxp.size() < kMaxpMinSize ||
        U16(head, 18) == 0)
        return false;
    FontOutlines outlines = FontOutlines::None;
    if (has("glyf") && has("loca"))
        outlines = FontOutlines::TrueType;
    else if (has("CFF ") || has("CFF2"))
        outlines = FontOutlines::Cff;
    else
        return false;
    facts.outlines = outlines;
    facts.nUnitsPerEm = U16(head, 18);
    facts.nXMin = S16(head, 36);
    facts.nYMin = S16(head, 38);
    facts.nXMax = S16(head, 40);
    facts.nYMax = S16(head, 42);
    facts.nAscender = S16(hhea, 4);
    facts.nDescender = S16(hhea, 6);
    facts.nGlyphs = U16(maxp, 4);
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
} // namespace

bool ReadFontFacts(const FontTableReader& table, FontFacts& facts) {
    return ReadFacts(
        table, [&table](const char* tag) { return !table(tag).isEmpty(); }, facts);
}

bool ReadFaceFacts(hb_face_t* face, FontFacts& facts) {
    const auto table = [face](const char* tag) {
        Blob data(hb_face_reference_table(face, hb_tag_from_string(tag, 4)));
        return BytesOf(data.get());
    };
    const auto has = [face](const char* tag) {
        Blob data(hb_face_reference_table(face, hb_tag_from_string(tag, 4)));
        return hb_blob_get_length(data.get()) > 0;
    };
    return ReadFacts(table, has, facts);
}

namespace {
// The subset of a face that holds the given tables only (FaceOf's), or, with bDropOthers, of a face
// whose other tables are left out here.
QByteArray SubsetOf(hb_face_t* face, const FontFacts& facts, const std::vector<quint32>& glyphs,
                    const std::vector<char32_t>& chars, const QString& style, int nWeight, bool bDropOthers) {
    std::unique_ptr<hb_subset_input_t, InputFree> input(hb_subset_input_create_or_fail());
    if (!input)
        return {};
    if (bDropOthers) {
        hb_set_t* drop = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
        hb_tag_t tags[64];
        unsigned nOffset = 0, nTags = 64;
        for (; hb_face_get_table_tags(face, nOffset, &nTags, tags), nTags > 0; nOffset += nTags, nTags = 64)
            for (unsigned t = 0; t < nTags; ++t)
                if (std::none_of(std::begin(kTables), std::end(kTables),
                                 [&](const char* kept) { return hb_tag_from_string(kept, 4) == tags[t]; }))
                    hb_set_add(drop, tags[t]);
    }
    const unsigned nGlyphs = hb_face_get_glyph_count(face);
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
    hb_set_add(glyphSet, 0);
    for (quint32 g : glyphs)
        if (g < nGlyphs)
            hb_set_add(glyphSet, g);
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (char32_t c : chars)
        if (c != 0)
            hb_set_add(unicodes, c);
    // The pages name glyphs by their numbers in the whole face; a missing character shows the
    // face's own box, as Qt draws it.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    PinInstance(input.get(), face, style, nWeight);
    Face subset(hb_subset_or_fail(face, input.get()));
    if (!subset)
        return {};
    Blob file(hb_face_reference_blob(subset.get()));
    QByteArray bytes = BytesOf(file.get());
    // HarfBuzz drops a table it cannot read; a file without the outlines the face had would draw nothing.
    FontFacts kept;
    if (!ReadFontFacts(TablesOfFile(bytes), kept) || kept.outlines != facts.outlines ||
        kept.nUnitsPerEm != facts.nUnitsPerEm)
        return {};
    return bytes;
}
} // namespace

QByteArray SubsetFont(const FontTableReader& source, const std::vector<quint32>& glyphs,
                      const std::vector<char32_t>& chars, const QString& style, int nWeight) {
    // Qt copies a table out of the face at every request; each is read once here.
    std::map<std::string, QByteArray> read;
    const FontTableReader table = [&](const char* tag) {
        auto [it, bNew] = read.try_emplace(tag);
        if (bNew)
            it->second = source(tag);
        return it->second;
    };
    FontFacts facts;
    if (!ReadFontFacts(table, facts))
        return {};
    Face face = FaceOf(table);
    if (!face)
        return {};
    return SubsetOf(face.get(), facts, glyphs, chars, style, nWeight, false);
}

QByteArray SubsetFace(hb_face_t* face, const std::vector<quint32>& glyphs, const std::vector<char32_t>& chars,
                      const QString& style, int nWeight) {
    FontFacts facts;
    if (!face || !ReadFaceFacts(face, facts))
        return {};
    return SubsetOf(face, facts, glyphs, chars, style, nWeight, true);
}

// The reader shares ownership of the face, which in turn holds the bytes, so it and its copies
// work after file is gone.
FontTableReader TablesOfFile(const QByteArray& file) {
    Blob blob = BlobOf(file);
    std::shared_ptr<hb_face_t> face(hb_face_create(blob.get(), 0), hb_face_destroy);
    return [face](const char* tag) {
        Blob data(hb_face_reference_table(face.get(), hb_tag_from_string(tag, 4)));
        return BytesOf(data.get());
    };
}

// Gives the advance in font units, unscaled; a truncated table gives 0.
int FontAdvance(const FontTableReader& table, quint32 glyph) {
    // Read by hand: a whole face for HarfBuzz would copy every table for one number.
    const QByteArray hhea = table("hhea"), hmtx = table("hmtx");
    if (hhea.size() < kHheaSize)
        return 0;
    // Zero must be caught here, or nLong - 1 would wrap to the largest number.
    const quint32 nLong = U16(hhea, 34);
    if (nLong == 0)
        return 0;
    // Glyphs past the last full entry share its advance: with nLong 3, glyph 10 uses entry 2, at
    // byte 8, as entries take four bytes.
    const quint32 n = std::min(glyph, nLong - 1);
    return Has(hmtx, qsizetype{n} * 4, 2) ? U16(hmtx, qsizetype{n} * 4) : 0;
}
