#pragma once
#include "base/Types.h"
#include "base/Win1252.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reading a solution key from an HTML solution table or a text file. Pure: it reads the file and
// nothing else. Bytes are single-byte characters; only '*' and 'A'-'E' are solution characters.

struct SolutionScanOptions {
    BOOL textFile = FALSE;      // FALSE: HTML reading, TRUE: text reading
    CWin1252String groupMarker; // text that marks a table cell of the chosen exam group
    CWin1252String startCodon;  // text right before the solution letter
    CWin1252String stopCodon;   // text right after it
    BOOL preliminary = FALSE;   // an empty cell stands for a question not yet scored ('*')
    BOOL columnwise = FALSE;    // the table is numbered down its columns
    int tableRows = 18;
    int tableColumns = 6;
};

struct SolutionScanResult {
    CWin1252String letters;
    bool opened = false; // false also for a folder, a device or a read error
};

constexpr size_t kTextScanBytes = 2048;   // text reading looks at no more (after line-end translation)
constexpr size_t kMaxTextSolutions = 255; // and keeps no more letters

inline bool IsSolutionChar(char c) {
    return c == '*' || (c >= 'A' && c <= 'E');
}

// Position of the first occurrence of `sought` in `text`, ASCII letters compared without case;
// -1 when there is none. An empty `sought` is found at 0.
int FindNoCase(std::string_view text, std::string_view sought);

// The first solution character of a cell; '*' (preliminary) or ' ' (no solution) when it has none.
char GetSolutionLetter(std::string_view cell, BOOL preliminary);

// Linear-time case-insensitive search for one sought text, built once and used on many lines.
class CNoCaseNeedle {
public:
    explicit CNoCaseNeedle(std::string_view sought);
    size_t size() const { return m_folded.size(); }
    bool empty() const { return m_folded.empty(); }
    char First() const { return m_folded.empty() ? '\0' : m_folded[0]; }
    // First occurrence starting at or after `from`, or npos.
    size_t Find(std::string_view text, size_t from = 0) const;
    // Whether it occurs at `pos`.
    bool At(std::string_view text, size_t pos) const;

private:
    size_t FindKmp(std::string_view text, size_t from) const;
    inline bool MatchesAt(const char* p) const;
    std::string m_folded;
    std::string m_foldMask;          // 0x20 where the sought text has a letter: (byte | mask) == folded
    std::vector<size_t> m_border;    // KMP failure function
    size_t m_rare1 = 0, m_rare2 = 0; // offsets of two rare bytes, tested before the whole text is compared
    alignas(16) char m_splat[4][16] = {}; // those two bytes and their case masks, sixteen times each
};
// Text reading of raw file bytes: line-end translation, the first 2048 bytes, at most 255 letters.
CWin1252String ScanSolutionText(std::string_view bytes);
// HTML reading of a whole file's bytes, the column-wise rearrangement included.
CWin1252String ScanSolutionHtml(std::string_view bytes, const SolutionScanOptions& options);
// Questions numbered down the columns: reading position i is question (i % columns) * rows + i / columns.
void RearrangeColumnwise(CWin1252String& letters, int tableRows, int tableColumns);

[[nodiscard]] SolutionScanResult ScanSolutionFile(const std::filesystem::path& path,
                                                  const SolutionScanOptions& options);

// HTML is read in chunks of this size; a line is held whole only when the group marker holds a line
// end. The same reading with any chunk
// size, for tests that put every border of a chunk between the bytes of a cell.
constexpr size_t kHtmlReadChunk = 256 * 1024;
[[nodiscard]] SolutionScanResult ScanSolutionFileInChunks(const std::filesystem::path& path,
                                                          const SolutionScanOptions& options,
                                                          size_t chunkBytes);
