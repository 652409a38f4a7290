// Text reading of solution files: the first 2048 bytes after CR LF translation, at most 255 letters.
#include "readers/SolutionScanner.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string letters = ScanSolutionText(in).Bytes();

    std::string translated;
    for (size_t i = 0; i < in.size() && translated.size() < kTextScanBytes; ++i)
        if (!(in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n'))
            translated += in[i];
    std::string expected;
    for (char c : translated)
        if ((c == '*' || (c >= 'A' && c <= 'E')) && expected.size() < kMaxTextSolutions)
            expected += c;
    if (letters != expected)
        std::abort();
    return 0;
}
