#include "base/Text.h"

#include <QDir>
#include <array>
#include <charconv>
#include <cmath>

namespace {
// Code points of 0x80..0x9F in Windows-1252; the five unassigned bytes map to themselves like the
// Windows conversion does, so they survive a round trip.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void Pad(std::string& out, std::string_view body, int width, bool left, char fill = ' ') {
    int padding = width - static_cast<int>(body.size());
    if (padding <= 0) {
        out.append(body);
    } else if (left) {
        out.append(body);
        out.append(static_cast<size_t>(padding), ' ');
    } else if (fill == '0' && !body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) {
        out.push_back(body[0]);
        out.append(static_cast<size_t>(padding), '0');
        out.append(body.substr(1));
    } else {
        out.append(static_cast<size_t>(padding), fill);
        out.append(body);
    }
}

std::string Signed(std::string digits, bool negative, bool plus, bool space) {
    if (negative)
        return "-" + digits;
    if (plus)
        return "+" + digits;
    if (space)
        return " " + digits;
    return digits;
}
} // namespace

char ToAnsiChar(QChar c) {
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

QString UpperCaseAnsi(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar upper = text[i].toUpper();
        if (upper != text[i] && (ToAnsiChar(upper) != '?' || ToAnsiChar(text[i]) == '?'))
            text[i] = upper;
    }
    return text;
}

std::string UpperCaseAnsi(std::string bytes) {
    // One table for all bytes: a sheet may hold millions of them.
    static const std::array<char, 256> upper = [] {
        std::array<char, 256> table{};
        const QString& chars = AnsiCharacters();
        for (int b = 0; b < 256; ++b) {
            const QChar c = chars[b], u = c.toUpper();
            const char a = u != c ? ToAnsiChar(u) : '?';
            table[static_cast<size_t>(b)] = a != '?' ? a : static_cast<char>(b);
        }
        return table;
    }();
    for (char& b : bytes)
        b = upper[static_cast<unsigned char>(b)];
    return bytes;
}

QString FromAnsi(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes)
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kHigh[b - 0x80]) : QLatin1Char(static_cast<char>(b)));
    return out;
}

const QString& AnsiCharacters() {
    static const QString chars = [] {
        std::string bytes(256, '\0');
        for (int b = 0; b < 256; ++b)
            bytes[static_cast<size_t>(b)] = static_cast<char>(b);
        return FromAnsi(bytes);
    }();
    return chars;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the BMP is one '?'
        out.push_back(ToAnsiChar(c));
    }
    return out;
}

std::string FormatFixed(double value, int decimals) {
    std::array<char, 400> buf{};
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    return std::string(buf.data(), res.ptr);
}

namespace {
// One conversion's flags, width and precision ("%-08.3f" and the like).
struct FmtConversion {
    bool left = false, plus = false, space = false, zero = false;
    int width = 0;
    int precision = -1;
};

// Reads flags, width, precision and length letters from format[i] on; i is left on the conversion
// letter, or at the end. '#' is read and has no effect.
FmtConversion ReadConversion(std::string_view format, size_t& i) {
    FmtConversion f;
    for (; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '-')
            f.left = true;
        else if (c == '+')
            f.plus = true;
        else if (c == ' ')
            f.space = true;
        else if (c == '0')
            f.zero = true;
        else if (c != '#')
            break;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && f.width < 10000)
        f.width = f.width * 10 + (format[i++] - '0');
    if (i < format.size() && format[i] == '.') {
        f.precision = 0;
        ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && f.precision < 300)
            f.precision = f.precision * 10 + (format[i++] - '0');
    }
    while (i < format.size() && (format[i] == 'l' || format[i] == 'h'))
        ++i;
    return f;
}

// Each conversion prints nothing for a missing argument or one of a kind it does not take.
void FormatInteger(std::string& out, const FmtConversion& f, char conv, const FmtArg* a) {
    long long v = 0;
    if (a && std::holds_alternative<int>(*a))
        v = std::get<int>(*a);
    else if (a && std::holds_alternative<double>(*a))
        v = static_cast<long long>(std::get<double>(*a));
    else if (a && std::holds_alternative<char>(*a))
        v = std::get<char>(*a);
    else
        return;
    if (conv == 'u' && v < 0)
        v += 4294967296LL;
    std::array<char, 32> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v < 0 ? -v : v);
    std::string digits(buf.data(), r.ptr);
    if (f.precision >= 0 && static_cast<int>(digits.size()) < f.precision)
        digits.insert(0, static_cast<size_t>(f.precision - static_cast<int>(digits.size())), '0');
    if (f.precision == 0 && v == 0)
        digits.clear();
    Pad(out, Signed(digits, v < 0, f.plus, f.space), f.width, f.left,
        f.zero && !f.left && f.precision < 0 ? '0' : ' ');
}

void FormatFloat(std::string& out, const FmtConversion& f, const FmtArg* a) {
    double v = 0;
    if (a && std::holds_alternative<double>(*a))
        v = std::get<double>(*a);
    else if (a && std::holds_alternative<int>(*a))
        v = std::get<int>(*a);
    else
        return;
    std::string body = FormatFixed(std::fabs(v), f.precision < 0 ? 6 : f.precision);
    Pad(out, Signed(body, std::signbit(v) && v != 0.0, f.plus, f.space), f.width, f.left,
        f.zero && !f.left ? '0' : ' ');
}

void FormatString(std::string& out, const FmtConversion& f, const FmtArg* a) {
    std::string s;
    if (a && std::holds_alternative<std::string>(*a))
        s = std::get<std::string>(*a);
    else if (a && std::holds_alternative<char>(*a))
        s = std::string(1, std::get<char>(*a));
    if (f.precision >= 0 && static_cast<int>(s.size()) > f.precision)
        s.resize(static_cast<size_t>(f.precision));
    Pad(out, s, f.width, f.left);
}

void FormatChar(std::string& out, const FmtConversion& f, const FmtArg* a) {
    char c = 0;
    if (a && std::holds_alternative<char>(*a))
        c = std::get<char>(*a);
    else if (a && std::holds_alternative<int>(*a))
        c = static_cast<char>(std::get<int>(*a));
    else
        return;
    Pad(out, std::string_view(&c, 1), f.width, f.left);
}
} // namespace

std::string Sprintf(std::string_view format, std::initializer_list<FmtArg> args) {
    std::string out;
    auto next = args.begin();
    auto take = [&]() -> const FmtArg* { return next == args.end() ? nullptr : &*next++; };
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        const size_t start = i++;
        const FmtConversion fmt = ReadConversion(format, i);
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        switch (const char conv = format[i]) {
        case '%':
            out.push_back('%');
            break;
        case 'd':
        case 'i':
        case 'u':
            FormatInteger(out, fmt, conv, take());
            break;
        case 'f':
        case 'F':
            FormatFloat(out, fmt, take());
            break;
        case 's':
            FormatString(out, fmt, take());
            break;
        case 'c':
            FormatChar(out, fmt, take());
            break;
        default:
            out.append(format.substr(start, i - start + 1));
            break;
        }
    }
    return out;
}

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}
