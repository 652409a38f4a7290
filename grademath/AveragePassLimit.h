#pragma once
// Pass limit from the average of the first-time candidates after the minimum study period: passed
// with 60 % of the scored questions, or with a number of right answers that falls short of that
// average by no more than 22 %. The lower of the two limits applies.
#include "base/Win1252.h"

#include <optional>
#include <string>

constexpr int kMaxAverageHundredths = 3200000; // 32000 points, the calculator's range

// "230,45", "230.4", "230": hundredths of points, the precision averages are published with;
// nothing for anything else (more than two decimals, signs, letters, more than 32000).
std::optional<int> ParseAverageHundredths(CWin1252View text);

struct AveragePassLimit {
    int nLimit60 = 0;      // as "Grenze = 60%" computes it
    int nLimitAverage = 0; // smallest whole number of points that is at least 78 % of the average
    int nPassLimit = 0;    // the lower of the two
};
AveragePassLimit ComputeAveragePassLimit(int nScored, int nAverageHundredths);

// Why an average that reads as a number cannot be the published one, empty when it can: 0 would
// make the limit 0, and no average lies above the scored questions (Windows-1252).
CWin1252String AverageRefusal(int nScored, int nAverageHundredths);

// "60 %: 192, Durchschnitt 230.40 – 22 %: 180 -> Bestehensgrenze 180" (Windows-1252), with a point
// like the percentage of the box it stands in.
CWin1252String AveragePassLimitText(int nAverageHundredths, const AveragePassLimit& limit);
// The average with two decimals and a point: "230.45", "230.40".
CWin1252String AverageText(int nAverageHundredths);
