#include "import/SolutionScanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr size_t npos = std::string::npos;

constexpr std::array<unsigned char, 256> MakeFold() {
    std::array<unsigned char, 256> fold{};
    for (int c = 0; c < 256; ++c)
        fold[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return fold;
}
constexpr std::array<unsigned char, 256> kFold = MakeFold();

inline char Fold(char c) {
    return static_cast<char>(kFold[static_cast<unsigned char>(c)]);
}

bool IsLetter(char c) {
    return Fold(c) != c || (c >= 'a' && c <= 'z');
}

// Position of the next `c` at or after `pos`, or `n`. A short look first: memchr's setup costs more
// than it saves when the byte is near, as it is in dense text.
inline size_t SkipTo(const char* data, size_t pos, size_t n, char c) {
    for (size_t end = std::min(n, pos + 16); pos < end; ++pos)
        if (data[pos] == c)
            return pos;
    if (pos >= n)
        return n;
    const void* hit = std::memchr(data + pos, c, n - pos);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : n;
}

// How often a byte turns up in HTML and German text, roughly (higher: more often). The search tests
// the two rarest bytes of the sought text first, so that ordinary pages give few candidates.
int ByteRank(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        c = static_cast<unsigned char>(c - 'A' + 'a');
    if (std::strchr(" <>/=\"'\n\t", c) && c != '\0')
        return 250;
    if (std::strchr("etaoinsrhldcum", c) && c != '\0')
        return 230;
    if (c >= 'a' && c <= 'z')
        return std::strchr("qxjz", c) ? 120 : 190;
    if (c >= '0' && c <= '9')
        return 150;
    if (std::strchr("&;.,-:_\r", c) && c != '\0')
        return 140;
    if (c == '#' || c == '%' || c == '(' || c == ')')
        return 110;
    if (c >= 128)
        return 60;
    return c < 32 ? 20 : 90;
}

inline bool SameFolded(char c, char folded, bool letter) {
    return (letter ? (c | 0x20) : c) == folded;
}
} // namespace

CNoCaseNeedle::CNoCaseNeedle(std::string_view sought)
    : m_folded(sought), m_foldMask(sought.size(), '\0'), m_border(sought.size(), 0) {
    for (size_t i = 0; i < m_folded.size(); ++i) {
        m_folded[i] = Fold(m_folded[i]);
        if (IsLetter(m_folded[i]))
            m_foldMask[i] = 0x20;
    }
    for (size_t i = 1, k = 0; i < m_folded.size(); ++i) {
        while (k > 0 && m_folded[i] != m_folded[k])
            k = m_border[k - 1];
        if (m_folded[i] == m_folded[k])
            ++k;
        m_border[i] = k;
    }
    // The rarest byte, then the rarest other byte value (ties: the later one, where near misses differ).
    const size_t m = m_folded.size();
    auto rank = [&](size_t i) { return ByteRank(static_cast<unsigned char>(m_folded[i])); };
    for (size_t i = 0; i < m; ++i)
        if (rank(i) <= rank(m_rare1))
            m_rare1 = i;
    m_rare2 = m_rare1 == 0 ? m - 1 : 0;
    bool other = false;
    for (size_t i = 0; i < m; ++i) {
        if (i == m_rare1)
            continue;
        bool differs = m_folded[i] != m_folded[m_rare1];
        if ((differs && !other) || (differs == other && rank(i) <= rank(m_rare2))) {
            m_rare2 = i;
            other = other || differs;
        }
    }
}

inline bool CNoCaseNeedle::MatchesAt(const char* p) const {
    const size_t m = m_folded.size();
    const char* folded = m_folded.data();
    const char* mask = m_foldMask.data();
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= m; i += 16) {
        __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i)));
        __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(folded + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, f)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < m; ++i)
        if ((p[i] | mask[i]) != folded[i])
            return false;
    return true;
}

size_t CNoCaseNeedle::FindKmp(std::string_view text, size_t from) const {
    const size_t m = m_folded.size();
    size_t k = 0;
    for (size_t i = from; i < text.size(); ++i) {
        char c = Fold(text[i]);
        while (k > 0 && c != m_folded[k])
            k = m_border[k - 1];
        if (c == m_folded[k] && ++k == m)
            return i + 1 - m;
    }
    return npos;
}

size_t CNoCaseNeedle::Find(std::string_view text, size_t from) const {
    const size_t m = m_folded.size();
    if (from > text.size())
        return npos;
    if (m == 0)
        return from;
    if (text.size() - from < m)
        return npos;
    const char* data = text.data();
    const size_t last = text.size() - m; // the last position where the sought text fits
    if (m == 1 && !IsLetter(m_folded[0])) {
        size_t at = SkipTo(data, from, text.size(), m_folded[0]);
        return at == text.size() ? npos : at;
    }
    // Candidates are the positions where both rare bytes fit; the whole text is compared only there.
    // Should the comparisons cost more than the text passed, KMP finishes, so nothing is quadratic.
    const size_t o1 = m_rare1, o2 = m_rare2;
    const char c1 = m_folded[o1], c2 = m_folded[o2];
    const bool l1 = m_foldMask[o1] != 0, l2 = m_foldMask[o2] != 0;
    size_t work = 0;
    size_t pos = from;
#if defined(__SSE2__)
    const __m128i v1 = _mm_set1_epi8(c1), v2 = _mm_set1_epi8(c2);
    const __m128i f1 = _mm_set1_epi8(l1 ? 0x20 : 0), f2 = _mm_set1_epi8(l2 ? 0x20 : 0);
    while (pos + 16 <= last + 1) {
        __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + o1)), f1);
        __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + o2)), f2);
        unsigned bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, v1), _mm_cmpeq_epi8(b, v2))));
        while (bits) {
            size_t at = pos + static_cast<size_t>(std::countr_zero(bits));
            if (MatchesAt(data + at))
                return at;
            work += m;
            bits &= bits - 1;
        }
        pos += 16;
        if (work > 2 * (pos - from) + 256)
            return FindKmp(text, pos);
    }
#endif
    for (; pos <= last; ++pos) {
        if (SameFolded(data[pos + o1], c1, l1) && SameFolded(data[pos + o2], c2, l2)) {
            if (MatchesAt(data + pos))
                return pos;
            work += m;
            if (work > 2 * (pos + 1 - from) + 256)
                return FindKmp(text, pos + 1);
        }
    }
    return npos;
}

namespace {
// The first solution character at or after `pos`, or `n`.
inline size_t FindSolutionChar(const char* data, size_t pos, size_t n) {
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8('A'), four = _mm_set1_epi8(4), star = _mm_set1_epi8('*');
    for (; pos + 16 <= n; pos += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        __m128i d = _mm_sub_epi8(x, a);
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(d, four), d), _mm_cmpeq_epi8(x, star));
        if (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit)))
            return pos + static_cast<size_t>(std::countr_zero(bits));
    }
#endif
    for (; pos < n; ++pos)
        if (IsSolutionChar(data[pos]))
            return pos;
    return n;
}
} // namespace

// Occurrences of one needle in one text, asked for at non-decreasing positions: the text is fed
// through the KMP automaton once, whatever the number of questions.
class CNoCaseStream {
public:
    CNoCaseStream(const CNoCaseNeedle& needle, std::string_view text) : m_needle(needle), m_text(text) {
        const std::string& p = needle.m_folded;
        if (!p.empty() && !IsLetter(p[0]))
            m_firstExact = true;
    }

    size_t AtOrAfter(size_t from) {
        const std::string& p = m_needle.m_folded;
        const size_t m = p.size();
        if (m == 0)
            return from <= m_text.size() ? from : npos;
        if (m_found != npos && m_found >= from)
            return m_found;
        if (m_exhausted)
            return npos;
        if (from >= m_pos) {
            m_pos = from;
            m_k = 0;
        }
        // Locals, not members, in the loop: the text's bytes could alias them as far as the compiler knows.
        const char* data = m_text.data();
        const char* folded = p.data();
        const size_t* border = m_needle.m_border.data();
        const size_t n = m_text.size();
        size_t pos = m_pos, k = m_k;
        while (pos < n) {
            if (k == 0) {
                // Nothing matched yet: skip to the next byte that can begin the needle.
                if (m_firstExact) {
                    pos = SkipTo(data, pos, n, folded[0]);
                } else {
                    while (pos < n && Fold(data[pos]) != folded[0])
                        ++pos;
                }
                if (pos == n)
                    break;
            }
            char c = Fold(data[pos++]);
            while (k > 0 && c != folded[k])
                k = border[k - 1];
            if (c == folded[k] && ++k == m) {
                size_t start = pos - m;
                k = border[m - 1];
                if (start >= from) {
                    m_pos = pos;
                    m_k = k;
                    m_found = start;
                    return start;
                }
            }
        }
        m_pos = n;
        m_exhausted = true;
        m_found = npos;
        return npos;
    }

private:
    const CNoCaseNeedle& m_needle;
    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_k = 0;
    size_t m_found = npos;
    bool m_exhausted = false;
    bool m_firstExact = false;
};

int FindNoCase(std::string_view text, std::string_view sought) {
    size_t at = CNoCaseNeedle(sought).Find(text);
    return at == npos || at > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(at);
}

char GetSolutionLetter(std::string_view cell, BOOL preliminary) {
    for (char c : cell)
        if (IsSolutionChar(c))
            return c;
    return preliminary ? '*' : ' ';
}

namespace {
// The stop codon at or after positions that only grow: the fast search, remembered between cells.
// Searches that keep starting just behind the last find re-read up to a stop codon each time; once
// they have read twice the text, the automaton takes over, which reads every byte once.
class CStopFinder {
public:
    CStopFinder(const CNoCaseNeedle& needle, std::string_view text)
        : m_needle(needle), m_text(text), m_stream(needle, text) {}

    size_t AtOrAfter(size_t from) {
        if (m_searched && (m_last == npos || m_last >= from))
            return m_last; // none after an earlier position means none after this one
        if (m_streaming)
            return m_last = m_stream.AtOrAfter(from);
        m_last = m_needle.Find(m_text, from);
        m_searched = true;
        m_read += (m_last == npos ? m_text.size() - std::min(from, m_text.size()) : m_last - from) +
                  m_needle.size();
        if (m_read > 2 * m_text.size() + 1024)
            m_streaming = true;
        return m_last;
    }

private:
    const CNoCaseNeedle& m_needle;
    std::string_view m_text;
    CNoCaseStream m_stream;
    size_t m_last = npos;
    size_t m_read = 0;
    bool m_searched = false;
    bool m_streaming = false;
};

size_t CountFolded(std::string_view text, char folded) {
    size_t count = 0;
    if (folded >= 'a' && folded <= 'z') {
        for (char c : text)
            count += (c | 0x20) == folded;
    } else {
        for (char c : text)
            count += c == folded;
    }
    return count;
}

// Every start codon in the text opens a cell that ends at the next stop codon after it. Returns
// whether the text held a start codon at all.
bool ScanCells(std::string_view text, const CNoCaseNeedle& start, const CNoCaseNeedle& stop, BOOL preliminary,
               std::string& out) {
    CNoCaseStream starts(start, text);
    CStopFinder stops(stop, text);
    bool any = false;
    size_t cur = 0;
    size_t sol = npos; // first solution character at or after the last cell start
    bool solKnown = false;
    for (;;) {
        size_t t = starts.AtOrAfter(cur);
        if (t == npos)
            break;
        any = true;
        size_t q = t + start.size();
        size_t s = stops.AtOrAfter(q);
        if (s == npos)
            break; // no later cell can find a stop codon either
        if (!solKnown || (sol != npos && sol < q)) {
            sol = FindSolutionChar(text.data(), q, text.size());
            if (sol == text.size())
                sol = npos;
            solKnown = true;
        }
        char letter = sol != npos && sol < s ? text[sol] : (preliminary ? '*' : ' ');
        if (letter != ' ')
            out += letter;
        cur = q;
        if (start.size() == 1) {
            // Every later cell that opens before both `sol` and `s` has the same letter: count those
            // start codons at once instead of taking them one by one.
            size_t bound = sol == npos ? s : std::min(sol, s);
            if (bound > q) {
                size_t count = CountFolded(text.substr(q, bound - q), start.First());
                if (letter != ' ')
                    out.append(count, letter);
                cur = bound;
            }
        }
    }
    return any;
}

// Lines of a text file: CR LF and LF end a line, the last line may lack its end.
class CMemoryLines {
public:
    explicit CMemoryLines(std::string_view bytes) : m_bytes(bytes) {}
    bool Next(std::string_view& line) {
        if (m_pos >= m_bytes.size())
            return false;
        const char* data = m_bytes.data();
        const void* nl = std::memchr(data + m_pos, '\n', m_bytes.size() - m_pos);
        size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data) : m_bytes.size();
        line = m_bytes.substr(m_pos, end - m_pos);
        if (nl && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_pos = nl ? end + 1 : end;
        return true;
    }

    // The rest of the next line that holds the marker, from the marker on; lines before it are passed.
    bool NextMarked(const CNoCaseNeedle& marker, std::string_view& rest) {
        size_t hit = marker.Find(m_bytes, m_pos);
        if (hit == npos) {
            m_pos = m_bytes.size();
            return false;
        }
        m_pos = hit;
        return Next(rest);
    }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

// The same over a file read in bounded chunks; only a line longer than a chunk is held whole.
class CFileLines {
public:
    CFileLines(std::istream& in, std::uintmax_t sizeHint) : m_in(in), m_sizeHint(sizeHint) {
        m_cap = kChunk;
        m_buf.reset(new char[m_cap]);
    }
    bool Failed() const { return m_failed; }

    // As above, over the chunks: lines before the marker's are never held whole, only the bytes a
    // marker across the chunk's end could begin with.
    bool NextMarked(const CNoCaseNeedle& marker, std::string_view& rest) {
        const size_t m = marker.size();
        for (;;) {
            size_t hit = marker.Find(std::string_view(m_buf.get(), m_end), m_begin);
            if (hit != npos) {
                m_begin = hit;
                m_scan = std::max(m_scan, hit + m); // the marker holds no line end
                return Next(rest);
            }
            if (m_eof || m_failed) {
                m_begin = m_scan = m_end;
                return false;
            }
            m_begin = m_end - std::min(m_end - m_begin, m - 1);
            m_scan = std::max(m_scan, m_begin);
            Fill();
        }
    }

    bool Next(std::string_view& line) {
        for (;;) {
            if (m_scan < m_end) {
                const void* nl = std::memchr(m_buf.get() + m_scan, '\n', m_end - m_scan);
                if (nl) {
                    size_t end = static_cast<size_t>(static_cast<const char*>(nl) - m_buf.get());
                    line = std::string_view(m_buf.get() + m_begin, end - m_begin);
                    if (!line.empty() && line.back() == '\r')
                        line.remove_suffix(1);
                    m_begin = m_scan = end + 1;
                    return true;
                }
                m_scan = m_end;
            }
            if (m_eof || m_failed) {
                if (m_failed || m_begin == m_end)
                    return false;
                line = std::string_view(m_buf.get() + m_begin, m_end - m_begin);
                m_begin = m_scan = m_end;
                return true;
            }
            Fill();
        }
    }

private:
    static constexpr size_t kChunk = 256 * 1024;

    void Fill() {
        if (m_begin > 0) {
            std::memmove(m_buf.get(), m_buf.get() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_scan -= m_begin;
            m_begin = 0;
        }
        if (m_end == m_cap) {
            // A full buffer at the known end of the file needs no room, only the end confirmed.
            if (m_read >= m_sizeHint && m_in.peek() == std::char_traits<char>::eof()) {
                m_failed = m_in.bad();
                m_eof = true;
                return;
            }
            Grow();
        }
        m_in.read(m_buf.get() + m_end, static_cast<std::streamsize>(std::min(kChunk, m_cap - m_end)));
        size_t got = static_cast<size_t>(m_in.gcount());
        m_end += got;
        m_read += got;
        if (m_in.bad())
            m_failed = true;
        else if (got == 0 || m_in.eof())
            m_eof = true;
    }

    // A line longer than the buffer: double, but once the rest of the file is near, take exactly
    // what it needs, so a huge last line is not held in a buffer twice its size.
    void Grow() {
        size_t want = m_cap * 2;
        if (m_sizeHint > m_read) {
            std::uintmax_t rest = m_sizeHint - m_read;
            if (rest <= 4 * static_cast<std::uintmax_t>(m_cap))
                want = m_cap + static_cast<size_t>(rest) + 1;
        }
        std::unique_ptr<char[]> bigger(new char[want]); // no need to clear what is read over
        std::memcpy(bigger.get(), m_buf.get(), m_end);
        m_buf = std::move(bigger);
        m_cap = want;
    }

    std::istream& m_in;
    std::uintmax_t m_sizeHint;
    std::unique_ptr<char[]> m_buf;
    size_t m_cap = 0, m_begin = 0, m_end = 0, m_scan = 0;
    std::uintmax_t m_read = 0;
    bool m_eof = false, m_failed = false;
};

template <class Lines> std::string ReadHtml(Lines& lines, const SolutionScanOptions& o) {
    std::string out;
    // An empty start codon would open a cell at the same place forever; it finds nothing.
    if (o.startCodon.empty())
        return out;
    const CNoCaseNeedle marker(o.groupMarker), start(o.startCodon), stop(o.stopCodon);
    // A marker without line ends is searched across lines, as one text; one with them cannot match
    // across the line ends taken away, so it is searched line by line.
    const bool acrossLines = !marker.empty() && o.groupMarker.find_first_of("\r\n") == std::string::npos;
    std::string_view line;
    for (;;) {
        size_t at = 0;
        if (acrossLines) {
            if (!lines.NextMarked(marker, line))
                break;
        } else {
            if (!lines.Next(line))
                break;
            at = marker.Find(line);
            if (at == npos)
                continue;
        }
        if (!ScanCells(line.substr(at + marker.size()), start, stop, o.preliminary, out)) {
            // The cell's text may begin on the next line; that line is consumed either way.
            std::string_view next;
            if (lines.Next(next))
                ScanCells(next, start, stop, o.preliminary, out);
        }
    }
    if (o.columnwise)
        RearrangeColumnwise(out, o.tableRows, o.tableColumns);
    return out;
}
} // namespace

void RearrangeColumnwise(std::string& letters, int tableRows, int tableColumns) {
    if (tableColumns < 1 || letters.empty())
        return;
    const std::string copy = letters;
    const long long n = static_cast<long long>(copy.size());
    // j = (i % columns) * rows + i / columns, counted along instead of divided for every letter.
    long long column = 0, row = 0;
    for (long long i = 0; i < n; ++i) {
        long long j = column * tableRows + row;
        if (j >= 0 && j < n)
            letters[static_cast<size_t>(j)] = copy[static_cast<size_t>(i)];
        if (++column == tableColumns) {
            column = 0;
            ++row;
        }
    }
}

std::string ScanSolutionText(std::string_view bytes) {
    std::string out;
    size_t translated = 0;
    for (size_t i = 0; i < bytes.size() && translated < kTextScanBytes; ++i) {
        char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue; // CR LF reads as one LF
        ++translated;
        if (IsSolutionChar(c) && out.size() < kMaxTextSolutions)
            out += c;
    }
    return out;
}

std::string ScanSolutionHtml(std::string_view bytes, const SolutionScanOptions& options) {
    CMemoryLines lines(bytes);
    return ReadHtml(lines, options);
}

SolutionScanResult ScanSolutionFile(const std::filesystem::path& path, const SolutionScanOptions& options) {
    SolutionScanResult result;
    // Only regular files: a folder, a pipe or a device would fail, block or never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return result;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        size = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return result;
    if (options.textFile) {
        // Each translated byte takes at most two raw ones, plus one to see a final CR LF.
        std::string raw(2 * kTextScanBytes + 1, '\0');
        in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
        if (in.bad())
            return result;
        raw.resize(static_cast<size_t>(in.gcount()));
        result.letters = ScanSolutionText(raw);
    } else {
        // A line is held whole; one too long for the memory left is reported like a file that
        // cannot be read, not allowed to end the program.
        try {
            CFileLines lines(in, size);
            std::string letters = ReadHtml(lines, options);
            if (lines.Failed())
                return result;
            result.letters = std::move(letters);
        } catch (const std::bad_alloc&) {
            return result;
        }
    }
    result.opened = true;
    return result;
}
