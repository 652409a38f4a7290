#include "grademath/GradeMath.h"

#include "base/Text.h"

#include <climits>
#include <cmath>

namespace {
// Cut off toward zero; values beyond int (only from out-of-range input) stop at its ends.
int TruncToInt(double value) {
    if (!(value > -2147483647.0))
        return -2147483647;
    if (value >= 2147483647.0)
        return 2147483647;
    return static_cast<int>(value);
}

int RoundUpSingle(float value) {
    float raised = value + 0.999f;
    return TruncToInt(static_cast<double>(raised));
}

const PastExam kPastExams[kPastExamCount][kPastTermCount] = {
    {{316, 181}, {318, 174}, {319, 178}, {317, 181}},
    {{320, 172}, {318, 189}, {317, 191}, {319, 192}},
};
constexpr CWin1252View kExamNames[kPastExamCount] = {"Physikum", "Hammerexamen"};
constexpr CWin1252View kTermNames[kPastTermCount] = {"Herbst 2006", "Frühjahr 2007"_w1252, "Herbst 2007",
                                                     "Frühjahr 2008"_w1252};
} // namespace

GradeBoundaries ComputeGradeBoundaries(int nScored, int nPassLimit) {
    // In double first so that out-of-range members cannot overflow int; exact for every int.
    const float d = static_cast<float>(static_cast<double>(nScored) - nPassLimit);
    const float p = static_cast<float>(nPassLimit);
    GradeBoundaries b;
    b.nL1 = RoundUpSingle(p + 0.75f * d);
    b.nL2 = RoundUpSingle(p + 0.5f * d);
    b.nL3 = RoundUpSingle(p + 0.25f * d);
    b.nL4 = nPassLimit;
    b.nL5 = RoundUpSingle(0.9f * p);
    return b;
}

CWin1252String GradeWord(const GradeBoundaries& b, int nPoints) {
    if (nPoints >= b.nL1)
        return "SEHR GUT"_w1252;
    if (nPoints >= b.nL2)
        return "GUT"_w1252;
    if (nPoints >= b.nL3)
        return "BEFRIEDIGEND"_w1252;
    if (nPoints >= b.nL4)
        return "AUSREICHEND"_w1252;
    if (nPoints >= b.nL5)
        return "MANGELHAFT"_w1252;
    return "UNGENÜGEND"_w1252;
}

GradeRows ComputeGradeRows(const GradeBoundaries& b, int nScored) {
    GradeRows r{{b.nL1, b.nL2, b.nL3, b.nL4, b.nL5},
                {nScored, b.nL1 - 1LL, b.nL2 - 1LL, b.nL3 - 1LL, b.nL4 - 1LL}};
    return r;
}

int GradeCalcPassLimit60(int nScored) {
    // Single-precision constants, as the calculator's button has them: 0.6f lies a hair above 0.6,
    // so for some counts from 41945 on this is one more than PassLimit60 (core/Evaluate.cpp):
    // keep both. The product is not rounded to single precision before the 0.999 is added.
    return TruncToInt(static_cast<double>(nScored) * static_cast<double>(0.6f) + static_cast<double>(0.999f));
}

int TotalScorePassLimit(int nQuestionsTotal) {
    // + 0.9, as the total score hands its limit over: 60 % of a whole number is whole or at least
    // 0.2 above one, so this rounds up too, but it is that tool's own formula; keep it.
    return TruncToInt(nQuestionsTotal * 0.6 + 0.9);
}

float Percentage(int nPart, int nWhole) {
    if (nWhole <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(nPart) / nWhole * 100.0);
}

CWin1252String PercentText(int nPart, int nWhole) {
    return Sprintf("%1.2f", {static_cast<double>(Percentage(nPart, nWhole))});
}

CWin1252String GradeReportText(int nPoints, int nScored, CWin1252View strGrade) {
    CWin1252String text =
        Sprintf("Ergebnis:\t%3i von %3i Punkten (%5.2f %%)\n\nNote:\t%s",
                {nPoints, nScored, static_cast<double>(Percentage(nPoints, nScored)), strGrade});
    text += "\n\nBei der Berechnung wurde der Nachteilsausgleich\nnicht berücksichtigt. Alle Angaben ohne "
            "Gewähr!"_w1252;
    return text;
}

bool LookUpPastExam(int nExam, int nTerm, PastExam& entry) {
    if (nExam < 0 || nExam >= kPastExamCount || nTerm < 0 || nTerm >= kPastTermCount)
        return false;
    entry = kPastExams[nExam][nTerm];
    return true;
}

CWin1252String PastExamName(int nExam) {
    return nExam >= 0 && nExam < kPastExamCount ? kExamNames[nExam] : CWin1252View();
}

CWin1252String PastTermName(int nTerm) {
    return nTerm >= 0 && nTerm < kPastTermCount ? kTermNames[nTerm] : CWin1252View();
}

CWin1252String PastExamMessage(int nExam, int nTerm) {
    return Sprintf("Du siehst jetzt die Daten für das\n%s im %s."_w1252,
                   {PastExamName(nExam), PastTermName(nTerm)});
}

int SumOfFour(int n1, int n2, int n3, int n4) {
    long long sum = static_cast<long long>(n1) + n2 + n3 + n4;
    if (sum > INT_MAX)
        return INT_MAX;
    if (sum < -INT_MAX)
        return -INT_MAX;
    return static_cast<int>(sum);
}
