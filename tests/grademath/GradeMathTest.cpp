/*
 * Checks the grade arithmetic against hand-worked tables and an exact integer reference. Scored
 * questions and a pass limit become five point boundaries, and those boundaries are then turned
 * into a grade word or into the from/to rows of a table. Two parameterized suites cover single
 * cases, while loops compare whole ranges with CeilDiv, where a rounding slip in floating point
 * would show. The remaining tests cover the texts, the past exam table and inputs at the edge of
 * int. The tests are independent, and the one that changes the process-wide locale restores it
 * before its checks.
 */
#include "grademath/GradeMath.h"
#include "tests/support/GermanLocale.h"
#include "tests/support/Win1252Bytes.h"

#include "base/Text.h"
#include "support/CaseName.h"

#include <climits>
#include <clocale>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {
// Exact integer rounding up of a / b for b > 0, the reference for the single-precision steps.
long long CeilDiv(long long a, long long b) {
    // Integer division truncates toward zero, which is already upward for a negative a: -7 / 4
    // gives -1. A non-negative a needs b - 1 added first: 7 / 4 becomes 10 / 4 = 2, while 8 / 4
    // becomes 11 / 4 and stays 2.
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

struct BoundaryCase {
    int nScored, nPassLimit;
    GradeBoundaries expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoundaryCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << "S=" << c.nScored << " P=" << c.nPassLimit;
}

class Boundaries : public ::testing::TestWithParam<BoundaryCase> {};

// For S=320, P=190 the span is 130: three quarters of it give 287.5, raised to 288, half gives
// 255, and a quarter gives 222.5, raised to 223. The fourth boundary is P itself and the fifth is
// nine tenths of P, here exactly 171.
TEST_P(Boundaries, MatchTheGradeTable) {
    const BoundaryCase& c = GetParam();
    GradeBoundaries b = ComputeGradeBoundaries(c.nScored, c.nPassLimit);
    EXPECT_EQ(b.nL1, c.expected.nL1);
    EXPECT_EQ(b.nL2, c.expected.nL2);
    EXPECT_EQ(b.nL3, c.expected.nL3);
    EXPECT_EQ(b.nL4, c.expected.nL4);
    EXPECT_EQ(b.nL5, c.expected.nL5);
}

INSTANTIATE_TEST_SUITE_P(GradeMath, Boundaries,
                         ::testing::Values(BoundaryCase{320, 192, {288, 256, 224, 192, 173}},
                                           // A whole value is not raised.
                                           BoundaryCase{324, 192, {291, 258, 225, 192, 173}},
                                           BoundaryCase{320, 190, {288, 255, 223, 190, 171}},
                                           BoundaryCase{200, 200, {200, 200, 200, 200, 180}},
                                           BoundaryCase{0, 0, {0, 0, 0, 0, 0}},
                                           // A pass limit above the scored questions.
                                           BoundaryCase{100, 120, {105, 110, 115, 120, 108}},
                                           BoundaryCase{316, 181, {283, 249, 215, 181, 163}},
                                           BoundaryCase{32000, 32000, {32000, 32000, 32000, 32000, 28800}},
                                           BoundaryCase{32000, 0, {24000, 16000, 8000, 0, 0}}),
                         [](const ::testing::TestParamInfo<BoundaryCase>& c) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so a repeated pair or a negative number in the table
                             // would be rejected when the suite is registered.
                             return "Scored" + std::to_string(c.param.nScored) + "_Pass" +
                                    std::to_string(c.param.nPassLimit);
                         });

TEST(GradeMath, BoundariesRoundUpExactlyOverTheWholeRange) {
    // The fixed seed makes a failing pair come up again on the next run with the same library.
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> value(0, 32000);
    // ASSERT_EQ returns only from this lambda, so after a mismatch the loops carry on with the
    // next pair.
    auto check = [](int s, int p) {
        GradeBoundaries b = ComputeGradeBoundaries(s, p);
        const long long d = s - p;
        ASSERT_EQ(b.nL1, CeilDiv(4LL * p + 3 * d, 4)) << "S=" << s << " P=" << p;
        ASSERT_EQ(b.nL2, CeilDiv(2LL * p + d, 2)) << "S=" << s << " P=" << p;
        ASSERT_EQ(b.nL3, CeilDiv(4LL * p + d, 4)) << "S=" << s << " P=" << p;
        ASSERT_EQ(b.nL5, CeilDiv(9LL * p, 10)) << "S=" << s << " P=" << p;
    };
    for (int p = 0; p <= 32000; ++p) {
        check(32000, p);
        check(p, 0);
        // Keeps the span between 0 and 6, which runs through every remainder of the division by 4
        // at each size of p.
        check(p + (p % 7), p);
    }
    // Random pairs also put the pass limit above the scored questions, where the span is negative
    // and the boundaries rise from the first grade to the fourth.
    for (int i = 0; i < 300000; ++i)
        check(value(rng), value(rng));
}

struct WordCase {
    int nScored, nPassLimit, nPoints;
    const char* word; // UTF-8
};

void PrintTo(const WordCase& c, std::ostream* os) {
    *os << "S=" << c.nScored << " P=" << c.nPassLimit << " X=" << c.nPoints;
}

class Words : public ::testing::TestWithParam<WordCase> {};

// Boundaries are tried from the best grade down. With S=P=150 the first four all equal 150, so 150
// points give the top grade and 149 falls straight through to the fifth, whose boundary is 135.
TEST_P(Words, FirstBoundaryReachedNamesTheGrade) {
    const WordCase& c = GetParam();
    CWin1252String word = GradeWord(ComputeGradeBoundaries(c.nScored, c.nPassLimit), c.nPoints);
    // The word arrives in Windows-1252, where Ü is one byte; it is converted so that both sides
    // are compared as UTF-8.
    EXPECT_EQ(FromAnsi(word).toStdString(), c.word) << "X=" << c.nPoints;
}

INSTANTIATE_TEST_SUITE_P(
    GradeMath, Words,
    ::testing::Values(WordCase{320, 192, 287, "GUT"}, WordCase{320, 192, 288, "SEHR GUT"},
                      WordCase{320, 192, 256, "GUT"}, WordCase{320, 192, 255, "BEFRIEDIGEND"},
                      WordCase{320, 192, 224, "BEFRIEDIGEND"}, WordCase{320, 192, 200, "AUSREICHEND"},
                      WordCase{320, 192, 192, "AUSREICHEND"}, WordCase{320, 192, 191, "MANGELHAFT"},
                      WordCase{320, 192, 173, "MANGELHAFT"}, WordCase{320, 192, 172, "UNGENÜGEND"},
                      WordCase{320, 192, 0, "UNGENÜGEND"}, WordCase{150, 150, 150, "SEHR GUT"},
                      WordCase{150, 150, 149, "MANGELHAFT"}, WordCase{0, 0, 0, "SEHR GUT"},
                      WordCase{0, 0, 5, "SEHR GUT"}),
    [](const ::testing::TestParamInfo<WordCase>& c) {
        // The points belong in the name because many cases share the same scored and pass values.
        return "Scored" + std::to_string(c.param.nScored) + "_Pass" + std::to_string(c.param.nPassLimit) +
               "_Points" + std::to_string(c.param.nPoints);
    });

TEST(GradeMath, RowsOfEqualScoredAndPassLimitReadPBisPMinusOne) {
    GradeRows r = ComputeGradeRows(ComputeGradeBoundaries(150, 150), 150);
    EXPECT_EQ(r.anFrom[0], 150);
    EXPECT_EQ(r.anTo[0], 150);
    // Each of these rows ends one below the start of the row above, 150 - 1 = 149, yet starts at
    // 150. An empty grade therefore reads as from 150 to 149 and is not hidden or swapped.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r.anFrom[i], 150) << "grade " << i + 1;
        EXPECT_EQ(r.anTo[i], 149) << "grade " << i + 1;
    }
    EXPECT_EQ(r.anFrom[4], 135);
    EXPECT_EQ(r.anTo[4], 149);
}

// Whole results such as 3 for 5 must not be lifted to 4 by the inexact binary form of 0.6, whereas
// 319 gives 191.4 and must become 192.
TEST(GradeMath, GradeCalcPassLimitIsSixtyPercentRoundedUp) {
    EXPECT_EQ(GradeCalcPassLimit60(319), 192);
    EXPECT_EQ(GradeCalcPassLimit60(320), 192);
    EXPECT_EQ(GradeCalcPassLimit60(5), 3);
    EXPECT_EQ(GradeCalcPassLimit60(0), 0);
    EXPECT_EQ(GradeCalcPassLimit60(1), 1);
    for (int s = 0; s <= 32000; ++s)
        ASSERT_EQ(GradeCalcPassLimit60(s), CeilDiv(3LL * s, 5)) << "S=" << s;
}

TEST(GradeMath, TotalScorePassLimitIsSixtyPercentRoundedUp) {
    EXPECT_EQ(TotalScorePassLimit(318), 191);
    EXPECT_EQ(TotalScorePassLimit(320), 192);
    EXPECT_EQ(TotalScorePassLimit(319), 192);
    EXPECT_EQ(TotalScorePassLimit(1), 1);
    EXPECT_EQ(TotalScorePassLimit(0), 0);
    // Runs to 64000, the sum of four parts of 16000 each.
    for (int t = 0; t <= 64000; ++t)
        ASSERT_EQ(TotalScorePassLimit(t), CeilDiv(3LL * t, 5)) << "total=" << t;
}

// A whole of zero or less yields "0.00" instead of a division, and shares above 100 are not
// capped: 170 of 160 reads 106.25.
TEST(GradeMath, PercentTexts) {
    const struct {
        int part, whole;
        const char* text;
    } cases[] = {{150, 160, "93.75"}, {140, 158, "88.61"},  {290, 318, "91.19"},
                 {0, 0, "0.00"},      {5, 0, "0.00"},       {5, -3, "0.00"},
                 {200, 320, "62.50"}, {170, 160, "106.25"}, {16000, 1, "1600000.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentText(c.part, c.whole), c.text) << c.part << " of " << c.whole;
}

TEST(GradeMath, PercentageIsHeldInSinglePrecision) {
    // The comparison is exact. The quotient is formed in double and rounded once to float, so a
    // result kept in double would differ from it.
    EXPECT_EQ(Percentage(1, 3), static_cast<float>(100.0 / 3));
    EXPECT_EQ(Percentage(2, 0), 0.0f);
}

TEST(GradeMath, ReportTextOfTheWorkedExample) {
    CWin1252String text = GradeReportText(200, 320, "AUSREICHEND");
    EXPECT_EQ(
        FromAnsi(text).toStdString(),
        "Ergebnis:\t200 von 320 Punkten (62.50 %)\n\nNote:\tAUSREICHEND\n\n"
        "Bei der Berechnung wurde der Nachteilsausgleich\nnicht berücksichtigt. Alle Angaben ohne Gewähr!");
}

TEST(GradeMath, ReportTextPadsSmallNumbersAndKeepsAPointUnderAGermanLocale) {
    // Copied into a string because the buffer returned by setlocale may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, GermanLocaleName()))
        FAIL() << GermanLocaleName() << " is missing; ./test.sh generates it";
    CWin1252String text = GradeReportText(7, 9, "GUT");
    CWin1252String percent = PercentText(1, 3);
    // Both texts have to be built before this line, while the decimal comma is still in force.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text.substr(0, text.find('\n')), "Ergebnis:\t  7 von   9 Punkten (77.78 %)");
    EXPECT_EQ(percent, "33.33");
    // In the report the percentage is padded to five characters, hence the blank before 0.00,
    // whereas PercentText adds no padding. The 36 characters end right after that number.
    EXPECT_EQ(GradeReportText(0, 0, "SEHR GUT").substr(0, 36), "Ergebnis:\t  0 von   0 Punkten ( 0.00");
}

TEST(GradeMath, PastExamTable) {
    const struct {
        int exam, term, scored, passLimit;
        const char* message;
    } cases[] = {
        {0, 0, 316, 181, "Physikum im Herbst 2006."},     {0, 1, 318, 174, "Physikum im Frühjahr 2007."},
        {0, 2, 319, 178, "Physikum im Herbst 2007."},     {0, 3, 317, 181, "Physikum im Frühjahr 2008."},
        {1, 0, 320, 172, "Hammerexamen im Herbst 2006."}, {1, 1, 318, 189, "Hammerexamen im Frühjahr 2007."},
        {1, 2, 317, 191, "Hammerexamen im Herbst 2007."}, {1, 3, 319, 192, "Hammerexamen im Frühjahr 2008."},
    };
    for (const auto& c : cases) {
        // Starts from values absent from the table, so a lookup that returned true without filling
        // the result would fail below.
        PastExam e{-1, -1};
        ASSERT_TRUE(LookUpPastExam(c.exam, c.term, e));
        EXPECT_EQ(e.nScored, c.scored) << c.message;
        EXPECT_EQ(e.nPassLimit, c.passLimit) << c.message;
        EXPECT_EQ(FromAnsi(PastExamMessage(c.exam, c.term)).toStdString(),
                  std::string("Du siehst jetzt die Daten für das\n") + c.message);
    }
}

TEST(GradeMath, PastExamLookUpRefusesIndicesOutsideTheTable) {
    // Exam and term need separate range checks: with four terms per exam, {0, 4} in a flat index
    // would land on exam 1, term 0.
    for (auto [exam, term] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 4}, {INT_MIN, INT_MAX}}) {
        // A refused lookup must leave the caller's values as they were.
        PastExam e{7, 8};
        EXPECT_FALSE(LookUpPastExam(exam, term, e)) << exam << "/" << term;
        EXPECT_EQ(e.nScored, 7);
        EXPECT_EQ(e.nPassLimit, 8);
    }
}

TEST(GradeMath, SumOfFourSaturatesOnlyBeyondInt) {
    EXPECT_EQ(SumOfFour(150, 140, 0, 0), 290);
    EXPECT_EQ(SumOfFour(16000, 16000, 16000, 16000), 64000);
    EXPECT_EQ(SumOfFour(INT_MAX, INT_MAX, 1, 0), INT_MAX);
    // The lower clamp is -INT_MAX, not INT_MIN, so subtracting one from a clamped sum still fits
    // an int.
    EXPECT_EQ(SumOfFour(-INT_MAX, -INT_MAX, 0, 0), -INT_MAX);
}

TEST(GradeMath, OutOfRangeMembersGiveNumbersWithoutOverflow) {
    // Values a failed range check has already taken into the members.
    for (auto [s, p] :
         {std::pair{INT_MAX, INT_MAX}, {INT_MAX, -INT_MAX}, {-INT_MAX, INT_MAX}, {0, INT_MAX}}) {
        GradeBoundaries b = ComputeGradeBoundaries(s, p);
        GradeRows r = ComputeGradeRows(b, s);
        EXPECT_EQ(b.nL4, p);
        // For p = -INT_MAX this is INT_MIN, the last value an int can hold.
        EXPECT_EQ(r.anTo[4], static_cast<long long>(p) - 1);
        (void)GradeWord(b, INT_MAX);
    }
    // The exact result is 1288490189. The loose bound leaves room for single precision, whose
    // neighbours at this size are 128 apart, while TotalScorePassLimit has to match exactly.
    EXPECT_GT(GradeCalcPassLimit60(INT_MAX), 1288490000);
    EXPECT_EQ(TotalScorePassLimit(INT_MAX), CeilDiv(3LL * INT_MAX, 5));
}
} // namespace
