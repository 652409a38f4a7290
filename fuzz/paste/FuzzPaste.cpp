// The paste filter on arbitrary clipboard text: only answer characters come out, one or more per line.
#include "window/Paste.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cleaned = CleanPasteText(CWin1252String(text)).Bytes();
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (cleaned.size() < lines || cleaned.size() > text.size() + 1)
        __builtin_trap();
    for (char c : cleaned)
        if (!(c == '*' || (c >= 'A' && c <= 'E')))
            __builtin_trap();
    return 0;
}
