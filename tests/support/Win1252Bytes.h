#pragma once
// Tests state Windows-1252 text as the bytes it is made of ("L\xF6sung"); these compare the
// program's text type with such bytes and print it in failure messages.
#include "base/Win1252.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

inline bool operator==(const CWin1252String& a, const char* bytes) {
    return a.Bytes() == bytes;
}
inline bool operator==(const CWin1252String& a, const std::string& bytes) {
    return a.Bytes() == bytes;
}
inline bool operator==(CWin1252View a, const char* bytes) {
    return a.Bytes() == bytes;
}

// The bytes of a text written in the test as bytes.
inline CWin1252String W(std::string bytes) {
    return CWin1252String(std::move(bytes));
}

// The bytes of each text, to compare with lines written as bytes.
inline std::vector<std::string> Bytes(const std::vector<CWin1252String>& texts) {
    std::vector<std::string> out;
    for (const CWin1252String& t : texts)
        out.push_back(t.Bytes());
    return out;
}

inline std::ostream& operator<<(std::ostream& os, CWin1252View text) {
    return os << text.Bytes();
}
inline std::ostream& operator<<(std::ostream& os, const CWin1252String& text) {
    return os << text.Bytes();
}

inline void PrintTo(const CWin1252String& text, std::ostream* os) {
    *os << '"' << text.Bytes() << '"';
}
inline void PrintTo(CWin1252View text, std::ostream* os) {
    *os << '"' << text.Bytes() << '"';
}
