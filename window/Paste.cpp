#include "window/Paste.h"

std::string FilterPasteLine(std::string line) {
    std::string result;
    for (char c : line) {
        // Signed comparison: no byte above 127 is an answer character.
        const signed char s = static_cast<signed char>(c);
        if (s == '*' || (s >= 'A' && s <= 'E'))
            result.push_back(c);
    }
    if (result.empty())
        result = "*";
    return result;
}

std::string CleanPasteText(const std::string& text) {
    std::string result;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            result += FilterPasteLine(std::move(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    result += FilterPasteLine(std::move(line));
    return result;
}
