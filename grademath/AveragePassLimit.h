#pragma once
// Pass limit from the average of the first-time candidates after the minimum study period: passed
// with 60 % of the scored questions, or with a number of right answers that falls short of that
// average by no more than 22 %. The lower of the two limits applies.
#include "base/Win1252.h"

#include <optional>
#include <string>

constexpr int kMaxAverageTenths = 320000; // 32000 points, the calculator's range

// "230,4", "230.4", "230": tenths of points; nothing for anything else (more than one decimal,
// signs, letters, more than 32000).
std::optional<int> ParseAverageTenths(CWin1252View text);

struct AveragePassLimit {
    int nLimit60 = 0;      // as "Grenze = 60%" computes it
    int nLimitAverage = 0; // smallest whole number of points that is at least 78 % of the average
    int nPassLimit = 0;    // the lower of the two
};
AveragePassLimit ComputeAveragePassLimit(int nScored, int nAverageTenths);

// "60 %: 192, Durchschnitt 230,4 – 22 %: 180 -> Bestehensgrenze 180" (Windows-1252).
CWin1252String AveragePassLimitText(int nAverageTenths, const AveragePassLimit& limit);
// The average as it was meant: "230,4", "230,0".
CWin1252String AverageText(int nAverageTenths);
