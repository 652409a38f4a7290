/*
 * Splits the bytes into lines, looks for the group marker in each line not yet used up, takes at
 * most one letter per start codon that has a stop codon after it, and last puts the letters into
 * column order if asked. GetSolutionLetter is shared with the scanner, so a comparison tests the
 * searching and ordering, not the choice of a letter within a cell.
 */
#pragma once
// The HTML reading written down step by step, with plain string searches and copies: slow on
// purpose, and the yardstick the fast scanner is compared with.
#include "readers/SolutionScanner.h"

#include <string>
#include <string_view>
#include <vector>

namespace reference {
inline std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

inline long Find(const std::string& text, const std::string& sought) {
    size_t at = Fold(text).find(Fold(sought));
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

// A final line end adds no empty line, and a CR is dropped only in front of LF.
inline std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines.emplace_back(bytes.substr(pos));
            break;
        }
        std::string line(bytes.substr(pos, nl - pos));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = nl + 1;
    }
    return lines;
}

inline std::string ScanHtml(std::string_view bytes, const SolutionScanOptions& o) {
    std::string result;
    if (o.startCodon.empty())
        return result; // the chosen meaning of an empty start codon: no letters
    std::vector<std::string> lines = Lines(bytes);
    size_t next = 0;
    while (next < lines.size()) {
        std::string line = lines[next++];
        long at = Find(line, o.groupMarker.Bytes());
        if (at < 0)
            continue;
        std::string cur = line.substr(static_cast<size_t>(at) + o.groupMarker.size());
        // The next line is used up here even if it has no start codon, and it is not searched for
        // a marker.
        if (Find(cur, o.startCodon.Bytes()) < 0)
            cur = next < lines.size() ? lines[next++] : std::string();
        for (;;) {
            long s = Find(cur, o.startCodon.Bytes());
            if (s < 0)
                break;
            // Only the start codon is cut off, not the cell, so >>>B before one stop gives B three
            // times. The codon is not empty here, so the loop ends.
            cur = cur.substr(static_cast<size_t>(s) + o.startCodon.size());
            long p = Find(cur, o.stopCodon.Bytes());
            if (p >= 0) {
                char letter = GetSolutionLetter(cur.substr(0, static_cast<size_t>(p)), o.preliminary);
                if (letter != ' ')
                    result += letter;
            }
        }
    }
    if (o.columnwise && o.tableColumns >= 1) {
        std::string copy = result;
        long long n = static_cast<long long>(copy.size());
        for (long long i = 0; i < n; ++i) {
            // With 2 rows and 3 columns, index 3 goes to 0 * 2 + 1 = 1, and ABCDE* becomes ADBEC*.
            // Targets outside the result are skipped; places that nothing lands on keep their old
            // letter.
            long long j = (i % o.tableColumns) * o.tableRows + i / o.tableColumns;
            if (j >= 0 && j < n)
                result[static_cast<size_t>(j)] = copy[static_cast<size_t>(i)];
        }
    }
    return result;
}
} // namespace reference
