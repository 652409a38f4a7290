#include "grademath/AveragePassLimit.h"

#include "base/StringTable.h"
#include "base/Text.h"
#include "grademath/GradeMath.h"

#include <algorithm>
#include <cctype>

std::optional<int> ParseAverageHundredths(CWin1252View text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    int whole = 0, digits = 0, fraction = 0;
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
        const size_t decimals = e - i;
        if (decimals < 1 || decimals > 2)
            return std::nullopt;
        for (size_t k = 0; k < 2; ++k) {
            const char c = k < decimals ? text[i + k] : '0';
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            fraction = fraction * 10 + (c - '0');
        }
    }
    const int value = whole * 100 + fraction;
    if (value > kMaxAverageHundredths)
        return std::nullopt;
    return value;
}

AveragePassLimit ComputeAveragePassLimit(int nScored, int nAverageHundredths) {
    AveragePassLimit r;
    r.nLimit60 = GradeCalcPassLimit60(nScored);
    // 78 % of hundredths is a ten-thousandth of 78 * hundredths; whole numbers rounded up, in integers
    // so that a limit that is exactly whole is not raised by a binary fraction.
    const long long h = std::clamp(nAverageHundredths, 0, kMaxAverageHundredths);
    r.nLimitAverage = static_cast<int>((78 * h + 9999) / 10000);
    r.nPassLimit = std::min(r.nLimit60, r.nLimitAverage);
    return r;
}

CWin1252String AverageRefusal(int nScored, int nAverageHundredths) {
    if (nAverageHundredths <= 0)
        return LoadString(61522, "Ein Durchschnitt von 0 Punkten kann nicht der veröffentlichte sein; die "
                                 "Bestehensgrenze wäre 0.\nBitte gib den Durchschnitt in Punkten ein.");
    if (nAverageHundredths > 100LL * std::max(nScored, 0))
        return Sprintf(LoadString(61521, "Der Durchschnitt (%s) liegt über der Zahl der gewerteten Aufgaben "
                                         "(%i); bitte prüfe deine Eingabe."),
                       {AverageText(nAverageHundredths), nScored});
    return {};
}

CWin1252String AverageText(int nAverageHundredths) {
    const int h = std::max(nAverageHundredths, 0);
    const int cents = h % 100;
    return DecimalText(h / 100) + CWin1252View(cents < 10 ? ".0" : ".") + DecimalText(cents);
}

CWin1252String AveragePassLimitText(int nAverageHundredths, const AveragePassLimit& limit) {
    return "60 %: " + DecimalText(limit.nLimit60) + ", Durchschnitt " + AverageText(nAverageHundredths) +
           " – 22 %: "_w1252 + DecimalText(limit.nLimitAverage) + " -> Bestehensgrenze " +
           DecimalText(limit.nPassLimit);
}
