#include "readers/SolutionScanner.h"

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
        return 130;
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
    // The rarest byte, then the rarest other byte value; of equals the first. In a cell's tag that is
    // the '#' of its colour and a digit of it, which is what tells the groups apart.
    const size_t m = m_folded.size();
    auto rank = [&](size_t i) { return ByteRank(static_cast<unsigned char>(m_folded[i])); };
    for (size_t i = 0; i < m; ++i)
        if (rank(i) < rank(m_rare1))
            m_rare1 = i;
    m_rare2 = m_rare1 == 0 ? m - 1 : 0;
    bool other = false;
    for (size_t i = 0; i < m; ++i) {
        if (i == m_rare1)
            continue;
        bool differs = m_folded[i] != m_folded[m_rare1];
        if ((differs && !other) || (differs == other && rank(i) < rank(m_rare2))) {
            m_rare2 = i;
            other = other || differs;
        }
    }
    if (m > 0) {
        std::memset(m_splat[0], m_folded[m_rare1], 16);
        std::memset(m_splat[1], m_folded[m_rare2], 16);
        std::memset(m_splat[2], m_foldMask[m_rare1], 16);
        std::memset(m_splat[3], m_foldMask[m_rare2], 16);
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

bool CNoCaseNeedle::At(std::string_view text, size_t pos) const {
    return pos <= text.size() && text.size() - pos >= m_folded.size() && MatchesAt(text.data() + pos);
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
    if (pos + 16 <= last + 1) {
        const __m128i v1 = _mm_load_si128(reinterpret_cast<const __m128i*>(m_splat[0]));
        const __m128i v2 = _mm_load_si128(reinterpret_cast<const __m128i*>(m_splat[1]));
        const __m128i f1 = _mm_load_si128(reinterpret_cast<const __m128i*>(m_splat[2]));
        const __m128i f2 = _mm_load_si128(reinterpret_cast<const __m128i*>(m_splat[3]));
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

// The codons of one reading, with what a single byte can tell about them.
struct SCellCodons {
    SCellCodons(std::string_view startCodon, std::string_view stopCodon, BOOL bPreliminary)
        : start(startCodon), stop(stopCodon), preliminary(bPreliminary),
          startByte(start.size() == 1 && !IsLetter(start.First())) {
        for (int c = 0; c < 256; ++c) {
            const char f = Fold(static_cast<char>(c));
            byteKind[c] = static_cast<unsigned char>((start.size() == 1 && f == start.First() ? kStart : 0) |
                                                     (!stop.empty() && f == stop.First() ? kStop : 0) |
                                                     (IsSolutionChar(static_cast<char>(c)) ? kLetter : 0));
        }
        std::memset(splat[0], start.First(), 16);
        std::memset(splat[1], IsLetter(start.First()) ? 0x20 : 0, 16);
        std::memset(splat[2], stop.First(), 16);
        std::memset(splat[3], IsLetter(stop.First()) ? 0x20 : 0, 16);
    }
    static constexpr unsigned char kStart = 1, kStop = 2, kLetter = 4;
    alignas(16) char splat[4][16] = {}; // start codon, its case mask, first byte of the stop codon, its mask
    const CNoCaseNeedle start, stop;
    const BOOL preliminary;
    const bool startByte; // the usual one-byte start codon, looked for without the general search
    std::array<unsigned char, 256> byteKind{};
};

// The cells of one line, read in one pass and in pieces, so that a line is never held whole. Every
// start codon opens a cell that ends at the next stop codon after it; its letter is the first solution
// character in between. Read in order of position, a stop codon closes every open cell, a solution
// character gives its letter to every open cell without one, and a start codon opens a cell. Letters
// of cells still open are written ahead and taken back if the line ends before a stop codon.
class CCellScan {
public:
    CCellScan(const SCellCodons& codons, std::string& out)
        : m_codons(codons), m_start(codons.start), m_stop(codons.stop), m_preliminary(codons.preliminary),
          m_out(out), m_committed(out.size()), m_startByte(codons.startByte) {}

    bool Any() const { return m_any; }

    // Reads the next piece of the line; unless it is the last, only as far as its bytes decide.
    // Returns how many leading bytes are not needed again: the next piece begins with the rest.
    size_t Feed(std::string_view text, bool last) {
        const size_t n = text.size(), ls = m_start.size();
        const char* data = text.data();
        // Below the horizon everything is known: a stop codon beginning there lies within the piece.
        const size_t need = std::max<size_t>(m_stop.size(), 1);
        const size_t horizon = last ? n + 1 : (n + 1 >= need ? n + 1 - need : 0);
        if (ls == 1 && !m_stop.empty())
            return FeedByBytes(text, last);
        size_t stopAt = 0, solAt = 0, startEnd = 0; // next events; npos: none in this piece
        bool stopKnown = false, solKnown = false, startKnown = false;
        while (m_pos < horizon) {
            if (!startKnown || (startEnd != npos && startEnd < m_pos)) {
                size_t from = std::max(m_lastQ, m_pos + 1 >= ls ? m_pos + 1 - ls : 0), t;
                if (m_startByte) {
                    t = SkipTo(data, std::min(from, n), n, m_start.First());
                    t = t == n ? npos : t;
                } else {
                    t = m_start.Find(text, from);
                }
                startEnd = t == npos ? npos : t + ls - 1;
                startKnown = true;
            }
            if (m_open == 0 && m_out.size() == m_committed) {
                // No cell open: stop codons and letters change nothing until the next start codon.
                if (startEnd == npos || startEnd >= horizon)
                    break;
                m_pos = startEnd;
            }
            if (!stopKnown || (stopAt != npos && stopAt < m_pos)) {
                stopAt = m_stop.Find(text, m_pos);
                stopKnown = true;
            }
            if (!solKnown || (solAt != npos && solAt < m_pos)) {
                solAt = FindSolutionChar(data, m_pos, n);
                if (solAt >= n)
                    solAt = npos;
                solKnown = true;
            }
            const size_t e = std::min({stopAt, solAt, startEnd});
            if (e == npos || e >= horizon)
                break;
            if (last && stopAt == npos && m_any)
                break; // no cell can close any more, and the line is known to hold a start codon
            if (ls == 1 && e == startEnd && e < stopAt && e < solAt) {
                // Start codons alone up to the next event: counted at once.
                size_t bound = std::min({stopAt, solAt, horizon, n});
                m_open += CountFolded(text.substr(e, bound - e), m_start.First());
                m_any = true;
                m_pos = m_lastQ = bound;
                continue;
            }
            if (e == stopAt) {
                if (m_open && m_preliminary)
                    m_out.append(m_open, '*');
                m_open = 0;
                m_committed = m_out.size();
            }
            if (e == solAt && m_open) {
                m_out.append(m_open, data[e]);
                m_open = 0;
            }
            if (e == startEnd) {
                ++m_open;
                m_any = true;
                m_lastQ = e + 1;
            }
            m_pos = e + 1;
        }
        if (last) {
            m_out.resize(m_committed); // cells without a stop codon give nothing
            m_open = 0;
            return n;
        }
        m_pos = std::max(m_pos, horizon);
        const size_t drop = m_pos - std::min(m_pos, ls - 1); // a start codon may end at m_pos
        m_pos -= drop;
        m_lastQ = m_lastQ > drop ? m_lastQ - drop : 0;
        return drop;
    }

private:
    // The usual codons, a start codon of one byte and a stop codon: the bytes that can be an event
    // are picked out sixteen at a time and taken in order, as above; runs of start codons alone are
    // counted at once.
    size_t FeedByBytes(std::string_view text, bool last) {
        const char* data = text.data();
        const size_t n = text.size();
        const size_t limit = last ? n : n + 1 - std::min(n + 1, m_stop.size()); // a stop codon fits
        size_t x = std::min(m_pos, limit);
#if defined(__SSE2__)
        auto splat = [&](int i) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(m_codons.splat[i]));
        };
        const __m128i start = splat(0), startCase = splat(1), stop = splat(2), stopCase = splat(3);
        const __m128i a = _mm_set1_epi8('A'), four = _mm_set1_epi8(4), star = _mm_set1_epi8('*');
        for (; x + 16 <= limit; x += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + x));
            const __m128i d = _mm_sub_epi8(v, a);
            const unsigned starts =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, startCase), start)));
            const unsigned others = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi8(_mm_or_si128(v, stopCase), stop),
                _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(d, four), d), _mm_cmpeq_epi8(v, star)))));
            if (others == 0) {
                if (starts) {
                    m_open += static_cast<size_t>(std::popcount(starts));
                    m_any = true;
                }
                continue;
            }
            for (unsigned bits = starts | others; bits; bits &= bits - 1)
                OnByte(text, x + static_cast<size_t>(std::countr_zero(bits)));
        }
#endif
        for (; x < limit; ++x)
            if (m_codons.byteKind[static_cast<unsigned char>(data[x])])
                OnByte(text, x);
        if (last) {
            m_out.resize(m_committed); // cells without a stop codon give nothing
            m_open = 0;
            return n;
        }
        m_pos = 0;
        return limit;
    }

    // The events at one position, in their order: a stop codon begins, a letter, a start codon.
    void OnByte(std::string_view text, size_t x) {
        const unsigned kind = m_codons.byteKind[static_cast<unsigned char>(text[x])];
        if ((kind & SCellCodons::kStop) && m_stop.At(text, x)) {
            if (m_open && m_preliminary)
                m_out.append(m_open, '*');
            m_open = 0;
            m_committed = m_out.size();
        }
        if ((kind & SCellCodons::kLetter) && m_open) {
            m_out.append(m_open, text[x]);
            m_open = 0;
        }
        if (kind & SCellCodons::kStart) {
            ++m_open;
            m_any = true;
        }
    }

    const SCellCodons& m_codons;
    const CNoCaseNeedle& m_start;
    const CNoCaseNeedle& m_stop;
    const BOOL m_preliminary;
    std::string& m_out;
    size_t m_committed;
    size_t m_pos = 0;   // the next position not read
    size_t m_lastQ = 0; // the next start codon begins here or later
    size_t m_open = 0;  // open cells without a letter yet
    bool m_any = false;
    const bool m_startByte;
};

// Lines of a text file: CR LF and LF end a line, the last line may lack its end.
class CMemoryLines {
public:
    explicit CMemoryLines(std::string_view bytes) : m_bytes(bytes) {}
    bool Next(std::string_view& line) {
        if (m_pos >= m_bytes.size())
            return false;
        const size_t end = SkipTo(m_bytes.data(), m_pos, m_bytes.size(), '\n');
        const bool nl = end < m_bytes.size();
        line = m_bytes.substr(m_pos, end - m_pos);
        if (nl && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_pos = nl ? end + 1 : end;
        return true;
    }

    // Passes the lines before the next marker and the marker itself; the rest of its line comes next.
    bool SkipToMarker(const CNoCaseNeedle& marker) {
        size_t hit = marker.Find(m_bytes, m_pos);
        m_pos = hit == npos ? m_bytes.size() : hit + marker.size();
        return hit != npos;
    }

    // Reads the cells of the next line (or of the rest of the line); false at the end of the file.
    bool ScanLine(CCellScan& scan) {
        std::string_view line;
        if (!Next(line))
            return false;
        scan.Feed(line, true);
        return true;
    }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

// The same over a file read in bounded chunks; a line is held whole only where a group marker with
// a line end in it makes lines be read one by one.
class CFileLines {
public:
    CFileLines(std::istream& in, std::uintmax_t sizeHint, size_t chunk)
        : m_in(in), m_sizeHint(sizeHint), m_chunk(std::max<size_t>(chunk, 1)) {
        m_cap = m_chunk;
        m_buf.reset(new char[m_cap]);
    }
    bool Failed() const { return m_failed; }

    // As above, over the chunks: lines before the marker are never held whole, only the bytes that a
    // marker across the chunk's end could begin with.
    bool SkipToMarker(const CNoCaseNeedle& marker) {
        const size_t m = marker.size();
        for (;;) {
            size_t hit = marker.Find(std::string_view(m_buf.get(), m_end), m_begin);
            if (hit != npos) {
                m_begin = hit + m;
                m_scan = std::max(m_scan, m_begin); // the marker holds no line end
                return true;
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

    // Reads the cells of the next line in pieces of a chunk; false at the end of the file or on an error.
    bool ScanLine(CCellScan& scan) {
        bool begun = false;
        for (;;) {
            if (m_scan < m_end) {
                size_t end = SkipTo(m_buf.get(), m_scan, m_end, '\n'); // the rest of a cell's line is short
                if (end < m_end) {
                    std::string_view piece(m_buf.get() + m_begin, end - m_begin);
                    if (!piece.empty() && piece.back() == '\r')
                        piece.remove_suffix(1);
                    scan.Feed(piece, true);
                    m_begin = m_scan = end + 1;
                    return true;
                }
                m_scan = m_end;
            }
            if (m_failed)
                return false;
            if (m_eof) {
                if (m_begin == m_end && !begun)
                    return false;
                scan.Feed(std::string_view(m_buf.get() + m_begin, m_end - m_begin), true);
                m_begin = m_scan = m_end;
                return true;
            }
            // The line goes on: what is decided is read, the rest kept. A CR at the end waits for
            // the next byte, which may make it part of the line end.
            size_t piece = m_end - m_begin;
            if (piece > 0 && m_buf[m_end - 1] == '\r')
                --piece;
            m_begin += scan.Feed(std::string_view(m_buf.get() + m_begin, piece), false);
            begun = true;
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
        m_in.read(m_buf.get() + m_end, static_cast<std::streamsize>(std::min(m_chunk, m_cap - m_end)));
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
    size_t m_chunk;
    std::unique_ptr<char[]> m_buf;
    size_t m_cap = 0, m_begin = 0, m_end = 0, m_scan = 0;
    std::uintmax_t m_read = 0;
    bool m_eof = false, m_failed = false;
};

template <class Lines> CWin1252String ReadHtml(Lines& lines, const SolutionScanOptions& o) {
    std::string out;
    // An empty start codon would open a cell at the same place forever; it finds nothing.
    if (o.startCodon.empty())
        return CWin1252String();
    const CNoCaseNeedle marker(o.groupMarker.Bytes());
    const SCellCodons codons(o.startCodon.Bytes(), o.stopCodon.Bytes(), o.preliminary);
    // A marker without line ends is searched across lines, as one text; one with them cannot match
    // across the line ends taken away, so it is searched line by line.
    const bool acrossLines = !marker.empty() && o.groupMarker.find_first_of("\r\n") == std::string::npos;
    for (;;) {
        CCellScan scan(codons, out);
        if (acrossLines) {
            if (!lines.SkipToMarker(marker))
                break;
            lines.ScanLine(scan);
        } else {
            std::string_view line;
            if (!lines.Next(line))
                break;
            size_t at = marker.Find(line);
            if (at == npos)
                continue;
            scan.Feed(line.substr(at + marker.size()), true);
        }
        if (!scan.Any()) {
            // The cell's text may begin on the next line; that line is consumed either way.
            CCellScan next(codons, out);
            lines.ScanLine(next);
        }
    }
    CWin1252String letters(std::move(out));
    if (o.columnwise)
        RearrangeColumnwise(letters, o.tableRows, o.tableColumns);
    return letters;
}
} // namespace

void RearrangeColumnwise(CWin1252String& letters, int tableRows, int tableColumns) {
    if (tableColumns < 1 || letters.empty())
        return;
    const CWin1252String copy = letters;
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

CWin1252String ScanSolutionText(std::string_view bytes) {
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
    return CWin1252String(std::move(out));
}

CWin1252String ScanSolutionHtml(std::string_view bytes, const SolutionScanOptions& options) {
    CMemoryLines lines(bytes);
    return ReadHtml(lines, options);
}

SolutionScanResult ScanSolutionFile(const std::filesystem::path& path, const SolutionScanOptions& options) {
    return ScanSolutionFileInChunks(path, options, kHtmlReadChunk);
}

SolutionScanResult ScanSolutionFileInChunks(const std::filesystem::path& path,
                                            const SolutionScanOptions& options, size_t chunkBytes) {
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
            CFileLines lines(in, size, chunkBytes);
            CWin1252String letters = ReadHtml(lines, options);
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
