/*
 * Builds text from numbers and printf-style formats without the C library's formatter, so the
 * locale has no say and arguments are checked by type. Sprintf copies plain bytes, lets
 * ReadConversion parse what follows a '%' and passes the next argument to the formatter for the
 * conversion letter. For numbers Signed puts the sign before the digits; Pad then brings the
 * result to its width.
 */
#include "base/Text.h"

#include <QDir>
#include <array>
#include <charconv>
#include <cmath>

namespace {
// A body as wide as width or wider goes in uncut. Zeros go between the sign and the digits, so
// "-5" at width 5 becomes "-0005"; on the left-aligned side the fill is blanks whatever fill says.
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

// A minus wins over '+', and '+' over the space.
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
    // -1 means none was given, which differs from 0: "%f" shows six decimals, "%.0f" none.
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
    // The limit keeps the int from overflowing: a digit is added to 9999 at most, so the width
    // ends at 99999 or below.
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && f.width < 10000)
        f.width = f.width * 10 + (format[i++] - '0');
    // A point without digits after it means precision 0.
    if (i < format.size() && format[i] == '.') {
        f.precision = 0;
        ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && f.precision < 300)
            f.precision = f.precision * 10 + (format[i++] - '0');
    }
    // The argument carries its own type, so "%ld" reads like "%d".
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
    // A negative int shows as its 32-bit unsigned value: -1 becomes 4294967295.
    if (conv == 'u' && v < 0)
        v += 4294967296LL;
    std::array<char, 32> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v < 0 ? -v : v);
    std::string digits(buf.data(), r.ptr);
    // Precision is the least number of digits: 7 with "%.3d" gives "007".
    if (f.precision >= 0 && static_cast<int>(digits.size()) < f.precision)
        digits.insert(0, static_cast<size_t>(f.precision - static_cast<int>(digits.size())), '0');
    if (f.precision == 0 && v == 0)
        digits.clear();
    // A given precision switches the zero flag off: -42 gives "-0042" with "%05d", but " -042"
    // with "%05.3d".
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
    // The sign is taken off here and put back by Signed, so that '+' and the space work as for
    // integers.
    std::string body = FormatFixed(std::fabs(v), f.precision < 0 ? 6 : f.precision);
    // Negative zero shows no minus, while a negative value that only rounds to zero keeps it:
    // -0.001 with "%.2f" gives "-0.00".
    Pad(out, Signed(body, std::signbit(v) && v != 0.0, f.plus, f.space), f.width, f.left,
        f.zero && !f.left ? '0' : ' ');
}

// Without a text or char argument s stays empty but is still padded to the width.
void FormatString(std::string& out, const FmtConversion& f, const FmtArg* a) {
    std::string s;
    if (a && std::holds_alternative<CWin1252View>(*a))
        s = std::get<CWin1252View>(*a).Bytes();
    else if (a && std::holds_alternative<char>(*a))
        s = std::string(1, std::get<char>(*a));
    // Precision cuts the text; one byte is one character in Windows-1252, so no character is
    // split.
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

CWin1252String Sprintf(CWin1252View text, std::initializer_list<FmtArg> args) {
    const std::string_view format = text.Bytes();
    std::string out;
    auto next = args.begin();
    // Gives the arguments in order, then null, which the formatters treat as missing. An argument
    // of the wrong kind is used up all the same, so the later ones keep their places.
    auto take = [&]() -> const FmtArg* { return next == args.end() ? nullptr : &*next++; };
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        const size_t start = i++;
        const FmtConversion fmt = ReadConversion(format, i);
        // A format that ends inside a conversion is copied from its '%' on: "50%" stays "50%".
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
        // An unknown letter is copied with its flags and takes no argument: "%5x" prints as "%5x".
        default:
            out.append(format.substr(start, i - start + 1));
            break;
        }
    }
    return CWin1252String(std::move(out));
}

CWin1252String DecimalText(long long value) {
    // The longest value has a sign and 19 digits, so 24 bytes are enough.
    std::array<char, 24> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return CWin1252String(std::string(buf.data(), res.ptr));
}

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}
