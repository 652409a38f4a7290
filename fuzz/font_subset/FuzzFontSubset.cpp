// HarfBuzz's subsetter as the PDF writer calls it, on arbitrary font files: no crash, no hang, and what
// comes out is a font of the same kind and size of em that subsets again.
#include "print/FontSubset.h"
#include "tests/support/TrueTypeBytes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {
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
    FontFacts facts;
    const bool bFacts = ReadFontFacts(ReaderOf(tables), facts);
    const std::vector<quint32> glyphs = {3, 5, 7, 8, 0xFFFF, 0xFFFFFFFF};
    const std::vector<char32_t> chars = {U'A', U'f', U'\u20AC'};
    (void)FontAdvance(ReaderOf(tables), 5);
    const QByteArray subset = SubsetFont(ReaderOf(tables), glyphs, chars, QStringLiteral("Bold"), 700);
    if (subset.isEmpty())
        return 0;
    if (!bFacts)
        __builtin_trap();
    FontFacts again;
    if (!ReadFontFacts(TablesOfFile(subset), again) || again.nUnitsPerEm != facts.nUnitsPerEm ||
        again.outlines != facts.outlines)
        __builtin_trap();
    (void)SubsetFont(TablesOfFile(subset), glyphs, chars);
    return 0;
}
