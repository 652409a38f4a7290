// bench_scan FILE MARKER START STOP [p]   reads FILE as HTML with that scheme (p: preliminary), column-wise
// as the import dialog starts, and prints the number of letters. Only the scanner is linked, so the
// process costs what the scanner costs, next to grep; `bench_scanner scheme` prints the default scheme.
#include "readers/SolutionScanner.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_scan FILE MARKER START STOP [p]\n");
        return 2;
    }
    SolutionScanOptions o;
    // The arguments are taken as the bytes they are.
    o.groupMarker = CWin1252String(std::string(argv[2]));
    o.startCodon = CWin1252String(std::string(argv[3]));
    o.stopCodon = CWin1252String(std::string(argv[4]));
    o.preliminary = argc > 5 && argv[5][0] == 'p';
    o.columnwise = TRUE;
    SolutionScanResult r = ScanSolutionFile(argv[1], o);
    if (!r.opened) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu\n", r.letters.size());
    return 0;
}
