/*
 * Feeds pairs of solution keys and one set of answers through CompareKeys and checks both what
 * differs and what the change does to the score. The table cases convert their literals with W,
 * flatten each reported difference into one line of text with Row, and compare those lines, the
 * totals, the deltas and the new summary against the expected values. A separate test looks at
 * both summary lines of one comparison. The cases share no state, so they can run in any order.
 */
#include "core/CompareKeys.h"
#include "tests/support/Win1252Bytes.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
using V = KeyVerdict;

// One difference row as the dialog shows it: question, answer, old, new, verdict old, verdict new.
std::string Row(const KeyDifference& d) {
    std::ostringstream s;
    // The verdict decides whether a key letter is printed, so cOld and cNew are not read where
    // that key has no such question. Question 3 in NewKeyLonger gives "3 C - C -/richtig": the old
    // key "AB" ends before it, while the new one has a C there.
    s << d.nQuestion << ' ' << (d.bAnswered ? d.cAnswer : '_') << ' ' << (d.vOld == V::Missing ? '-' : d.cOld)
      << ' ' << (d.vNew == V::Missing ? '-' : d.cNew) << ' ' << KeyVerdictText(d.vOld) << '/'
      << KeyVerdictText(d.vNew);
    return s.str();
}

struct CompareCase {
    const char* name;
    const char* answers;
    const char* oldKey;
    const char* newKey;
    // Expected Row texts in question order; an empty list means that the keys do not differ at any
    // question.
    std::vector<std::string> rows;
    int oldCorrect, oldScored, newCorrect, newScored;
    const char* newSummary;
};

// googletest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.name;
}

class CompareKeysCases : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareKeysCases, DifferencesAndTotals) {
    const CompareCase& c = GetParam();
    KeyComparison r = CompareKeys(W(c.answers), W(c.oldKey), W(c.newKey));
    std::vector<std::string> rows;
    for (const KeyDifference& d : r.aDifferences)
        rows.push_back(Row(d));
    // Comparing the whole vector checks order and number of the rows as well as their text. A row
    // belongs here when the key entry differs, even if the verdict stays the same: Unanswered
    // expects "2 _ B C falsch/falsch".
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(r.nOldCorrect, c.oldCorrect);
    EXPECT_EQ(r.nOldScored, c.oldScored);
    EXPECT_EQ(r.nNewCorrect, c.newCorrect);
    EXPECT_EQ(r.nNewScored, c.newScored);
    // Deltas are new minus old, so a loss is negative. WithdrawnRightAnswer goes from 5 of 5 to 4
    // of 4 and must give -1 for both.
    EXPECT_EQ(r.PointsDelta(), c.newCorrect - c.oldCorrect);
    EXPECT_EQ(r.ScoredDelta(), c.newScored - c.oldScored);
    EXPECT_EQ(r.strNewSummary, c.newSummary);
    // The lengths count withdrawn questions too: "ABCD*" has length 5 although 4 questions are
    // scored. The byte count of the literal serves as the expected value because the keys here are
    // plain ASCII.
    EXPECT_EQ(r.nOldLength, static_cast<int>(std::string(c.oldKey).size()));
    EXPECT_EQ(r.nNewLength, static_cast<int>(std::string(c.newKey).size()));
}

INSTANTIATE_TEST_SUITE_P(
    CompareKeys, CompareKeysCases,
    ::testing::Values(
        CompareCase{"EqualKeys",
                    "ABCDE",
                    "ABCDA",
                    "ABCDA",
                    {},
                    4,
                    5,
                    4,
                    5,
                    "ERGEBNIS:   4 von   5 richtig (= 80.00%)."},
        // A withdrawn question leaves the scored count one lower; a wrong answer there costs nothing.
        CompareCase{"WithdrawnWrongAnswer",
                    "ABCDE",
                    "ABCDA",
                    "ABCD*",
                    {"5 E A * falsch/nicht gewertet"},
                    4,
                    5,
                    4,
                    4,
                    "ERGEBNIS:   4 von   4 richtig (= 100.00%)."},
        // ... and a right answer there is a point less.
        CompareCase{"WithdrawnRightAnswer",
                    "ABCDE",
                    "ABCDE",
                    "*BCDE",
                    {"1 A A * richtig/nicht gewertet"},
                    5,
                    5,
                    4,
                    4,
                    "ERGEBNIS:   4 von   4 richtig (= 100.00%)."},
        CompareCase{"ChangedLetter",
                    "ABCDE",
                    "ABCDA",
                    "ABCEE",
                    {"4 D D E richtig/falsch", "5 E A E falsch/richtig"},
                    4,
                    5,
                    4,
                    5,
                    "ERGEBNIS:   4 von   5 richtig (= 80.00%)."},
        // A question withdrawn before is scored again.
        CompareCase{"Reinstated",
                    "AB",
                    "A*",
                    "AB",
                    {"2 B * B nicht gewertet/richtig"},
                    1,
                    1,
                    2,
                    2,
                    "ERGEBNIS:   2 von   2 richtig (= 100.00%)."},
        // Questions the answers do not reach count as wrong under a key that scores them.
        CompareCase{"Unanswered",
                    "A",
                    "AB",
                    "AC",
                    {"2 _ B C falsch/falsch"},
                    1,
                    2,
                    1,
                    2,
                    "ERGEBNIS:   1 von   2 richtig (= 50.00%)."},
        CompareCase{"NewKeyLonger",
                    "ABCD",
                    "AB",
                    "ABCE",
                    {"3 C - C -/richtig", "4 D - E -/falsch"},
                    2,
                    2,
                    3,
                    4,
                    "ERGEBNIS:   3 von   4 richtig (= 75.00%)."},
        CompareCase{"OldKeyLonger",
                    "ABC",
                    "AB*",
                    "AB",
                    {"3 C * - nicht gewertet/-"},
                    2,
                    2,
                    2,
                    2,
                    "ERGEBNIS:   2 von   2 richtig (= 100.00%)."},
        CompareCase{"BothEmpty", "ABC", "", "", {}, 0, 0, 0, 0, "ERGEBNIS:   0 von   0 richtig (= 0.00%)."},
        CompareCase{"NewEmpty",
                    "AB",
                    "AB",
                    "",
                    {"1 A A - richtig/-", "2 B B - richtig/-"},
                    2,
                    2,
                    0,
                    0,
                    "ERGEBNIS:   0 von   0 richtig (= 0.00%)."},
        CompareCase{"NoAnswers",
                    "",
                    "A",
                    "*",
                    {"1 _ A * falsch/nicht gewertet"},
                    0,
                    1,
                    0,
                    0,
                    "ERGEBNIS:   0 von   0 richtig (= 0.00%)."}),
    [](const ::testing::TestParamInfo<CompareCase>& c) { return std::string(c.param.name); });

TEST(CompareKeys, SummariesAreTheEvaluationsSummaryLines) {
    // Withdrawing question 4, which was answered correctly with D, removes one point and one
    // scored question together: 4 of 5 becomes 3 of 4, and the percentage falls from 80 to 75.
    KeyComparison r = CompareKeys("ABCDE", "ABCDA", "ABC*A");
    EXPECT_EQ(r.strOldSummary, "ERGEBNIS:   4 von   5 richtig (= 80.00%).");
    EXPECT_EQ(r.strNewSummary, "ERGEBNIS:   3 von   4 richtig (= 75.00%).");
    EXPECT_EQ(r.PointsDelta(), -1);
    EXPECT_EQ(r.ScoredDelta(), -1);
}
} // namespace
