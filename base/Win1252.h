#pragma once
// The sheet's text is single bytes in Windows-1252. It has a type of its own, so that it never
// mixes with UTF-8 std::string or QString without a conversion written out.
#include <QString>
#include <array>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace win1252 {
// Code points of 0x80..0x9F; the five unassigned bytes map to themselves like the Windows
// conversion does, so they survive a round trip.
inline constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Not constexpr: reaching it in a literal stops the compilation.
void CharacterOutsideWindows1252();
void MalformedUtf8InLiteral();
void NonAsciiLiteralNeedsW1252Suffix();

// The byte for a code point, or -1 when Windows-1252 has none.
constexpr int ByteOf(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<int>(u);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return static_cast<int>(0x80 + i);
    return -1;
}

// UTF-8 source text, kept as a template argument for the literal operator.
template <size_t N> struct CUtf8Source {
    char chars[N]{};
    consteval CUtf8Source(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i)
            chars[i] = s[i];
    }
    // Decodes the text and stores one byte per character in out (when given); returns the count.
    constexpr size_t Convert(char* out) const {
        size_t n = 0;
        for (size_t i = 0; i + 1 < N;) {
            const auto b = static_cast<unsigned char>(chars[i]);
            const size_t len = b < 0x80             ? 1
                               : (b & 0xE0) == 0xC0 ? 2
                               : (b & 0xF0) == 0xE0 ? 3
                               : (b & 0xF8) == 0xF0 ? 4
                                                    : 0;
            if (len == 0 || i + len > N - 1)
                MalformedUtf8InLiteral();
            char32_t u = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
            for (size_t k = 1; k < len; ++k) {
                const auto c = static_cast<unsigned char>(chars[i + k]);
                if ((c & 0xC0) != 0x80)
                    MalformedUtf8InLiteral();
                u = (u << 6) | (c & 0x3F);
            }
            const int byte = ByteOf(u);
            if (byte < 0)
                CharacterOutsideWindows1252();
            if (out)
                out[n] = static_cast<char>(byte);
            ++n;
            i += len;
        }
        return n;
    }
};

template <CUtf8Source S> struct CLiteralBytes {
    static constexpr size_t size = S.Convert(nullptr);
    static constexpr std::array<char, size + 1> bytes = [] {
        std::array<char, size + 1> a{};
        S.Convert(a.data());
        return a;
    }();
};
} // namespace win1252

// Read-only Windows-1252 text, like std::string_view. A plain literal converts only when it is
// ASCII (checked while compiling); any other literal is written "…"_w1252.
class CWin1252View {
public:
    static constexpr size_t npos = std::string_view::npos;

    constexpr CWin1252View() = default;
    template <size_t N> consteval CWin1252View(const char (&s)[N]) : m_v(s, N - 1) {
        for (size_t i = 0; i + 1 < N; ++i)
            if (static_cast<unsigned char>(s[i]) >= 0x80)
                win1252::NonAsciiLiteralNeedsW1252Suffix();
    }
    // Bytes known to be Windows-1252 (read from a sheet or a key file).
    constexpr explicit CWin1252View(std::string_view bytes) : m_v(bytes) {}

    constexpr std::string_view Bytes() const { return m_v; }
    constexpr size_t size() const { return m_v.size(); }
    constexpr size_t length() const { return m_v.size(); }
    constexpr bool empty() const { return m_v.empty(); }
    constexpr const char* data() const { return m_v.data(); }
    constexpr char operator[](size_t i) const { return m_v[i]; }
    constexpr char front() const { return m_v.front(); }
    constexpr char back() const { return m_v.back(); }
    constexpr auto begin() const { return m_v.begin(); }
    constexpr auto end() const { return m_v.end(); }
    constexpr CWin1252View substr(size_t pos, size_t count = npos) const {
        return CWin1252View(m_v.substr(pos, count));
    }
    constexpr size_t find(CWin1252View s, size_t pos = 0) const { return m_v.find(s.m_v, pos); }
    constexpr size_t find(char c, size_t pos = 0) const { return m_v.find(c, pos); }
    constexpr bool starts_with(CWin1252View s) const { return m_v.starts_with(s.m_v); }
    constexpr bool ends_with(CWin1252View s) const { return m_v.ends_with(s.m_v); }

    friend constexpr bool operator==(CWin1252View a, CWin1252View b) { return a.m_v == b.m_v; }
    friend constexpr std::strong_ordering operator<=>(CWin1252View a, CWin1252View b) {
        return a.m_v <=> b.m_v;
    }

private:
    std::string_view m_v;
};

// UTF-8 source text converted to Windows-1252 while compiling; a character that Windows-1252
// cannot hold does not compile.
template <win1252::CUtf8Source S> constexpr CWin1252View operator""_w1252() {
    using Lit = win1252::CLiteralBytes<S>;
    return CWin1252View(std::string_view(Lit::bytes.data(), Lit::size));
}

// Owned Windows-1252 text: the answers, solutions and comment of a sheet, the texts drawn on it
// and the program's messages before they reach Qt.
class CWin1252String {
public:
    static constexpr size_t npos = std::string::npos;

    CWin1252String() = default;
    CWin1252String(CWin1252View text) : m_s(text.Bytes()) {}
    CWin1252String(size_t count, char c) : m_s(count, c) {}
    // Bytes known to be Windows-1252.
    explicit CWin1252String(std::string bytes) : m_s(std::move(bytes)) {}
    explicit CWin1252String(const char* bytes, size_t size) : m_s(bytes, size) {}
    // A pointer says nothing of its encoding: literals go through CWin1252View.
    explicit CWin1252String(const char*) = delete;
    template <class It> CWin1252String(It first, It last) : m_s(first, last) {}

    CWin1252String& operator=(CWin1252View text) {
        m_s.assign(text.Bytes());
        return *this;
    }
    operator CWin1252View() const { return CWin1252View(std::string_view(m_s)); }
    const std::string& Bytes() const { return m_s; }
    std::string TakeBytes() && { return std::move(m_s); }

    size_t size() const { return m_s.size(); }
    size_t length() const { return m_s.size(); }
    bool empty() const { return m_s.empty(); }
    void clear() { m_s.clear(); }
    void resize(size_t n, char c = '\0') { m_s.resize(n, c); }
    void reserve(size_t n) { m_s.reserve(n); }
    size_t capacity() const { return m_s.capacity(); }
    const char* data() const { return m_s.data(); }
    char* data() { return m_s.data(); }
    const char* c_str() const { return m_s.c_str(); }
    char& operator[](size_t i) { return m_s[i]; }
    char operator[](size_t i) const { return m_s[i]; }
    char& at(size_t i) { return m_s.at(i); }
    char at(size_t i) const { return m_s.at(i); }
    char& front() { return m_s.front(); }
    char front() const { return m_s.front(); }
    char& back() { return m_s.back(); }
    char back() const { return m_s.back(); }
    auto begin() { return m_s.begin(); }
    auto end() { return m_s.end(); }
    auto begin() const { return m_s.begin(); }
    auto end() const { return m_s.end(); }
    auto rbegin() const { return m_s.rbegin(); }
    auto rend() const { return m_s.rend(); }

    void push_back(char c) { m_s.push_back(c); }
    void pop_back() { m_s.pop_back(); }
    CWin1252String& append(CWin1252View text) {
        m_s.append(text.Bytes());
        return *this;
    }
    CWin1252String& append(size_t count, char c) {
        m_s.append(count, c);
        return *this;
    }
    template <class It> CWin1252String& append(It first, It last) {
        m_s.append(first, last);
        return *this;
    }
    CWin1252String& operator+=(CWin1252View text) { return append(text); }
    CWin1252String& operator+=(const CWin1252String& text) { return append(text); }
    CWin1252String& operator+=(char c) {
        m_s.push_back(c);
        return *this;
    }
    CWin1252String& insert(size_t pos, CWin1252View text) {
        m_s.insert(pos, text.Bytes());
        return *this;
    }
    CWin1252String& insert(size_t pos, size_t count, char c) {
        m_s.insert(pos, count, c);
        return *this;
    }
    CWin1252String& erase(size_t pos = 0, size_t count = npos) {
        m_s.erase(pos, count);
        return *this;
    }
    CWin1252String& replace(size_t pos, size_t count, CWin1252View text) {
        m_s.replace(pos, count, text.Bytes());
        return *this;
    }
    CWin1252String substr(size_t pos = 0, size_t count = npos) const {
        return CWin1252String(m_s.substr(pos, count));
    }

    size_t find(CWin1252View s, size_t pos = 0) const { return m_s.find(s.Bytes(), pos); }
    size_t find(char c, size_t pos = 0) const { return m_s.find(c, pos); }
    size_t rfind(CWin1252View s, size_t pos = npos) const { return m_s.rfind(s.Bytes(), pos); }
    size_t rfind(char c, size_t pos = npos) const { return m_s.rfind(c, pos); }
    size_t find_first_of(CWin1252View s, size_t pos = 0) const { return m_s.find_first_of(s.Bytes(), pos); }
    size_t find_first_not_of(CWin1252View s, size_t pos = 0) const {
        return m_s.find_first_not_of(s.Bytes(), pos);
    }
    size_t find_last_not_of(CWin1252View s, size_t pos = npos) const {
        return m_s.find_last_not_of(s.Bytes(), pos);
    }
    bool starts_with(CWin1252View s) const { return std::string_view(m_s).starts_with(s.Bytes()); }
    bool ends_with(CWin1252View s) const { return std::string_view(m_s).ends_with(s.Bytes()); }

    friend bool operator==(const CWin1252String& a, const CWin1252String& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CWin1252String& a, CWin1252View b) { return a.m_s == b.Bytes(); }
    friend std::strong_ordering operator<=>(const CWin1252String& a, const CWin1252String& b) {
        return a.m_s <=> b.m_s;
    }
    friend std::strong_ordering operator<=>(const CWin1252String& a, CWin1252View b) {
        return std::string_view(a.m_s) <=> b.Bytes();
    }

    friend CWin1252String operator+(const CWin1252String& a, const CWin1252String& b) {
        CWin1252String r(a);
        return r.append(b);
    }
    friend CWin1252String operator+(const CWin1252String& a, CWin1252View b) {
        CWin1252String r(a);
        return r.append(b);
    }
    friend CWin1252String operator+(CWin1252View a, const CWin1252String& b) {
        CWin1252String r(a);
        return r.append(b);
    }
    friend CWin1252String operator+(const CWin1252String& a, char c) {
        CWin1252String r(a);
        r.push_back(c);
        return r;
    }
    friend CWin1252String operator+(char c, const CWin1252String& b) {
        CWin1252String r(1, c);
        return r.append(b);
    }

private:
    std::string m_s;
};

// The only crossings between Windows-1252 and Qt's text.
QString FromAnsi(CWin1252View text);
// The characters the 256 bytes stand for, in byte order (FromAnsi of 0 to 255), made once.
const QString& AnsiCharacters();
// Characters that Windows-1252 cannot hold become '?'.
CWin1252String ToAnsi(const QString& text);
char ToAnsiChar(QChar c);
