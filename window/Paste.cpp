/*
 * Filters pasted bytes in two steps: CleanPasteText collects a line and hands it to
 * FilterPasteLine, where carriage returns, lower-case letters and blanks drop out.
 */
#include "window/Paste.h"

CWin1252String FilterPasteLine(CWin1252String line) {
    CWin1252String result;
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

CWin1252String CleanPasteText(CWin1252View text) {
    CWin1252String result;
    CWin1252String line;
    for (char c : text) {
        if (c == '\n') {
            result += FilterPasteLine(std::move(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // Empty text therefore gives "*", and "A\n" gives "A*".
    result += FilterPasteLine(std::move(line));
    return result;
}
