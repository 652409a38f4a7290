// bench_scanner gen KIND FILE [MiB]   writes a test file (table, starts, cells, nearmiss, stops)
// bench_scanner scan FILE [b]         reads it as the import dialog does with the default scheme
// bench_scanner scheme                prints the default scheme: group A, group B, start, stop
#include "base/ProgramInfo.h"
#include "readers/SearchSchemeStore.h"
#include "readers/SolutionScanner.h"
#include "strings/MarkReckonInfo.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {
int Generate(const std::string& kind, const char* path, size_t mib) {
    const SearchScheme s = GetDefaultSearchScheme();
    const size_t target = mib * 1024 * 1024;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string chunk;
    size_t written = 0;
    auto put = [&](const std::string& text) {
        chunk += text;
        if (chunk.size() >= 1 << 20) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            written += chunk.size();
            chunk.clear();
        }
    };
    auto full = [&] { return written + chunk.size() >= target; };
    if (kind == "table") {
        // Pages of 18 x 6 tables as the default scheme reads them, with some ordinary HTML between.
        for (unsigned page = 0; !full(); ++page) {
            put("<html><head><title>Lösungen</title></head><body>\n<p>Medi-Learn Lösungen, Seite " +
                std::to_string(page) + "</p>\n<table cellspacing=\"0\">\n");
            for (int r = 0; r < 18; ++r) {
                put("<tr>\n");
                for (int c = 0; c < 6; ++c) {
                    int q = c * 18 + r;
                    char a = "ABCDE*"[(q + page) % 6], b = "EDCBA*"[(q * 7 + page) % 6];
                    put("<td align=\"right\">" + std::to_string(q + 1) + "</td>\n");
                    put(s.strGroupA.Bytes() + ">" + a + "&nbsp;</td>\n");
                    put(s.strGroupB.Bytes() + ">" + b + "&nbsp;</td>\n");
                }
                put("</tr>\n");
            }
            put("</table>\n</body></html>\n");
        }
    } else if (kind == "starts" || kind == "cells" || kind == "stops") {
        // One line: the marker, then start codons that open cells without end, or one stop at the end,
        // or stop codon prefixes that never complete.
        put(s.strGroupA.Bytes());
        const std::string unit = kind == "stops" ? ">&nbsp" : std::string(4096, '>');
        while (!full())
            put(unit);
        put(kind == "cells" ? "A&nbsp;\n" : "\n");
    } else if (kind == "nearmiss") {
        // One line of group A markers that each fail at their last character.
        const std::string miss = s.strGroupA.Bytes().substr(0, s.strGroupA.size() - 1) + "x";
        while (!full())
            put(miss);
        put("\n");
    } else {
        std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
        return 2;
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    return out ? 0 : 1;
}

int Scan(const char* path, bool groupB) {
    const SearchScheme s = GetDefaultSearchScheme();
    SolutionScanOptions o;
    o.groupMarker = groupB ? s.strGroupB : s.strGroupA;
    o.startCodon = s.strStartCodon;
    o.stopCodon = s.strStopCodon;
    o.columnwise = TRUE;
    SolutionScanResult r = ScanSolutionFile(path, o);
    if (!r.opened) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 1;
    }
    std::printf("%zu\n", r.letters.size());
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    SetProgramInfo(MarkReckonProgramInfo()); // the scheme's defaults come from the program's strings
    if (argc >= 4 && std::strcmp(argv[1], "gen") == 0)
        return Generate(argv[2], argv[3], argc >= 5 ? std::stoul(argv[4]) : 64);
    if (argc >= 2 && std::strcmp(argv[1], "scheme") == 0) {
        const SearchScheme s = GetDefaultSearchScheme();
        std::printf("%s\n%s\n%s\n%s\n", s.strGroupA.c_str(), s.strGroupB.c_str(), s.strStartCodon.c_str(),
                    s.strStopCodon.c_str());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "scan") == 0)
        return Scan(argv[2], argc >= 4 && argv[3][0] == 'b');
    std::fprintf(stderr, "usage: bench_scanner gen KIND FILE [MiB] | scan FILE [b] | scheme\n");
    return 2;
}
