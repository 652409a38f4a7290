// The subsetter on arbitrary font files: no crash, and what comes out is a well-formed font of bounded size
// that subsets to itself again.
#include "print/FontSubset.h"
#include "tests/support/TrueTypeBytes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {
using TrueTypeBytes::Checksum;
using TrueTypeBytes::U16;
using TrueTypeBytes::U32;

// Tables as a careless directory reader would hand them over: entries may overlap, lengths are cut at
// the end of the file.
std::map<std::string, QByteArray> ReadDirectory(const QByteArray& file, qsizetype& total) {
    std::map<std::string, QByteArray> tables;
    total = 0;
    if (file.size() < 12)
        return tables;
    const qsizetype count = U16(file, 4);
    for (qsizetype i = 0; i < count && i < 64 && 12 + i * 16 + 16 <= file.size(); ++i) {
        const qsizetype rec = 12 + i * 16;
        const qsizetype offset = U32(file, rec + 8);
        if (offset > file.size())
            continue;
        const QByteArray data =
            file.mid(offset, std::min<qsizetype>(U32(file, rec + 12), file.size() - offset));
        if (tables.emplace(file.mid(rec, 4).toStdString(), data).second)
            total += data.size();
    }
    return tables;
}

FontTableReader ReaderOf(const std::map<std::string, QByteArray>& tables) {
    return [&tables](const char* tag) {
        auto it = tables.find(tag);
        return it == tables.end() ? QByteArray() : it->second;
    };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qsizetype total = 0;
    const auto tables = ReadDirectory(file, total);
    TrueTypeFacts facts;
    const bool bFacts = ReadTrueTypeFacts(ReaderOf(tables), facts);
    const std::vector<quint32> glyphs = {3, 5, 7, 8, 0xFFFF, 0xFFFFFFFF};
    const QByteArray subset = SubsetTrueType(ReaderOf(tables), glyphs);
    if (subset.isEmpty())
        return 0;
    if (!bFacts || subset.size() > 4 * total + 512 || Checksum(subset) != 0xB1B0AFBAu)
        __builtin_trap();

    qsizetype subsetTotal = 0;
    const auto out = ReadDirectory(subset, subsetTotal);
    if (!TrueTypeBytes::TableWithWrongChecksum(subset).isEmpty())
        __builtin_trap();
    // Only kept glyphs that are all empty leave no glyf to read back.
    if (out.at("glyf").isEmpty())
        return 0;
    // The box is the kept glyphs' own, so it may differ; what a reader sizes the font by may not.
    TrueTypeFacts again;
    if (!ReadTrueTypeFacts(ReaderOf(out), again) || again.nUnitsPerEm != facts.nUnitsPerEm ||
        again.nGlyphs != facts.nGlyphs || again.nAscender != facts.nAscender ||
        again.nDescender != facts.nDescender)
        __builtin_trap();
    if (SubsetTrueType(ReaderOf(out), glyphs) != subset)
        __builtin_trap();
    return 0;
}
