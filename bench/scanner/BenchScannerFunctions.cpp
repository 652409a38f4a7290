// The scanner's parts in memory, per byte: the HTML reading on an ordinary table, on the same table as
// one line, on a text of '#' only, and the marker search alone.
#include "base/ProgramInfo.h"
#include "readers/SearchSchemeStore.h"
#include "readers/SolutionScanner.h"
#include "strings/MarkReckonInfo.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {
SolutionScanOptions Options() {
    const SearchScheme s = GetDefaultSearchScheme();
    SolutionScanOptions o;
    o.groupMarker = s.strGroupA;
    o.startCodon = s.strStartCodon;
    o.stopCodon = s.strStopCodon;
    o.columnwise = TRUE;
    return o;
}

std::string Table(size_t bytes) {
    const SearchScheme s = GetDefaultSearchScheme();
    std::string html;
    // Whole pages are appended until the size is reached, so the text may run past it by up to a
    // page.
    for (unsigned page = 0; html.size() < bytes; ++page) {
        html += "<html><body>\n<table cellspacing=\"0\">\n";
        for (int q = 0; q < 108; ++q) {
            html += "<td align=\"right\">" + std::to_string(q + 1) + "</td>\n";
            html += s.strGroupA.Bytes() + ">" + "ABCDE*"[(q + page) % 6] + "&nbsp;</td>\n";
            // 7 leaves 1 modulo 6, so both groups pick the same index from mirrored strings: page
            // 0, q 1 gives B here above and D in this cell.
            html += s.strGroupB.Bytes() + ">" + "EDCBA*"[(q * 7 + page) % 6] + "&nbsp;</td>\n";
        }
        html += "</table>\n</body></html>\n";
    }
    return html;
}

// Takes a copy, so the caller's text keeps its line breaks; only one closing newline remains.
std::string OneLine(std::string html) {
    std::erase(html, '\n');
    return html + "\n";
}

void Scan(benchmark::State& state, const std::string& html) {
    const SolutionScanOptions o = Options();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanSolutionHtml(html, o));
    // Counts the text's real size, since a table overshoots kBytes and joining its lines shrinks
    // it.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}

constexpr size_t kBytes = 8 << 20;

void BM_ScanTable(benchmark::State& state) {
    // The library may call this function several times to settle the iteration count; static
    // builds the text just once, and before the timed loop.
    static const std::string html = Table(kBytes);
    Scan(state, html);
}
void BM_ScanTableOnOneLine(benchmark::State& state) {
    static const std::string html = OneLine(Table(kBytes));
    Scan(state, html);
}
void BM_ScanHashes(benchmark::State& state) {
    static const std::string html(kBytes, '#');
    Scan(state, html);
}
void BM_FindMarkerInHashes(benchmark::State& state) {
    static const std::string text(kBytes, '#');
    // The needle is built outside the loop, so only the search is timed.
    const CNoCaseNeedle marker(Options().groupMarker.Bytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(marker.Find(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// The marker search alone, hit after hit, on the ordinary table: what is left is the cells' share.
void BM_FindMarkersInTable(benchmark::State& state) {
    static const std::string text = Table(kBytes);
    const CNoCaseNeedle marker(Options().groupMarker.Bytes());
    for (auto _ : state) {
        size_t hits = 0;
        // Each search resumes behind the whole previous hit, so hits never overlap and one pass
        // walks the text to its end.
        for (size_t at = marker.Find(text); at != std::string::npos;
             at = marker.Find(text, at + marker.size()))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
} // namespace

BENCHMARK(BM_ScanTable);
BENCHMARK(BM_FindMarkersInTable);
BENCHMARK(BM_ScanTableOnOneLine);
BENCHMARK(BM_ScanHashes);
BENCHMARK(BM_FindMarkerInHashes);
// Written out instead of using the library's main macro because the program info must be set
// before the benchmarks run: Options and Table fetch the default scheme only then.
int main(int argc, char** argv) {
    SetProgramInfo(MarkReckonProgramInfo()); // the scheme's defaults come from the program's strings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
