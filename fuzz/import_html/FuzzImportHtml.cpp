// HTML reading of solution tables: the input carries its own scheme, so short markers and codons
// meet the file often. Checks the letters against the step-by-step reading and the file reader
// against the in-memory one, also in small read chunks.
#include "ReferenceScanner.h"
#include "readers/SolutionScanner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
std::string Field(std::string_view& in) {
    size_t end = in.find('\x01');
    std::string field(in.substr(0, std::min(end, in.size())));
    in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
    return field.substr(0, 50);
}

const std::string& TempPath() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_import_html_XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);

        return std::string(name);
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
    const uint8_t flags = data[0];
    SolutionScanOptions o;
    o.preliminary = flags & 1;
    o.columnwise = (flags >> 1) & 1;
    o.tableRows = (flags >> 2) & 7;
    o.tableColumns = (flags >> 5) & 7;
    o.groupMarker = CWin1252String(Field(in));
    o.startCodon = CWin1252String(Field(in));
    o.stopCodon = CWin1252String(Field(in));

    const std::string letters = ScanSolutionHtml(in, o).Bytes();
    for (char c : letters)
        if (!IsSolutionChar(c))
            std::abort();
    if (in.size() <= 4096 && letters != reference::ScanHtml(in, o))
        std::abort();

    {
        std::ofstream out(TempPath(), std::ios::binary | std::ios::trunc);
        out.write(in.data(), static_cast<std::streamsize>(in.size()));
    }
    SolutionScanResult file = ScanSolutionFile(TempPath(), o);
    // Small chunks put the chunk borders inside markers, codons and line ends.
    SolutionScanResult small = ScanSolutionFileInChunks(TempPath(), o, 1 + in.size() % 7);
    SolutionScanResult medium = ScanSolutionFileInChunks(TempPath(), o, 16 + in.size() % 61);
    std::remove(TempPath().c_str()); // libFuzzer ends without running exit handlers
    if (!file.opened || file.letters.Bytes() != letters || small.letters.Bytes() != letters ||
        medium.letters.Bytes() != letters)
        std::abort();
    return 0;
}
