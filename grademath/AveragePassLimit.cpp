/*
 * Turns a typed average into whole tenths of a point, derives the pass limit from it and words the
 * result. Tenths stay integers from parsing to output, so no step depends on binary fractions.
 */
#include "grademath/AveragePassLimit.h"

#include "base/Text.h"
#include "grademath/GradeMath.h"

#include <algorithm>
#include <cctype>

std::optional<int> ParseAverageTenths(CWin1252View text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    int whole = 0, digits = 0, tenths = 0;
    size_t i = b;
    for (; i < e && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (++digits > 5)
            return std::nullopt; // beyond 32000 whatever follows; keeps the sum small
        whole = whole * 10 + (text[i] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    if (i < e) {
        if (text[i] != ',' && text[i] != '.')
            return std::nullopt;
        ++i;
        // Exactly one digit must follow the separator. For "230," i already equals e, so the first
        // test fails it before text[i] is read.
        if (i + 1 != e || !std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        tenths = text[i] - '0';
    }
    const int value = whole * 10 + tenths;
    // Five digits still admit 99999, so the range is checked here: "32000,0" passes, "32000,1"
    // does not.
    if (value > kMaxAverageTenths)
        return std::nullopt;
    return value;
}

AveragePassLimit ComputeAveragePassLimit(int nScored, int nAverageTenths) {
    AveragePassLimit r;
    r.nLimit60 = GradeCalcPassLimit60(nScored);
    // 78 % of tenths is a thousandth of 78 * tenths; whole numbers rounded up, in integers so that a
    // limit that is exactly whole is not raised by a binary fraction.
    const long long t = std::clamp(nAverageTenths, 0, kMaxAverageTenths);
    // 230,4 arrives as 2304: 78 * 2304 = 179712, plus 999 is 180711, giving 180. For 250,0 the
    // product 195000 is already whole and stays 195.
    r.nLimitAverage = static_cast<int>((78 * t + 999) / 1000);
    r.nPassLimit = std::min(r.nLimit60, r.nLimitAverage);
    return r;
}

CWin1252String AverageText(int nAverageTenths) {
    return DecimalText(nAverageTenths / 10) + ',' + DecimalText(nAverageTenths % 10);
}

CWin1252String AveragePassLimitText(int nAverageTenths, const AveragePassLimit& limit) {
    return "60 %: " + DecimalText(limit.nLimit60) + ", Durchschnitt " + AverageText(nAverageTenths) +
           " – 22 %: "_w1252 + DecimalText(limit.nLimitAverage) + " -> Bestehensgrenze " +
           DecimalText(limit.nPassLimit);
}
