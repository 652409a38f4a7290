/*
 * Checks how Evaluate compares an answer string with a solution string, and how PassLimit60
 * derives a pass limit. A table of cases runs through one parameterized test that looks at the
 * lines, the counters and the summary; the single tests add number width, percent rounding, the
 * process locale and very long sheets. The result holds one line per solution character plus the
 * summary as its last line, so the tests measure its size against the solutions and read the
 * summary from the end.
 */
#include "core/Evaluate.h"
#include "support/CaseName.h"
#include "tests/support/GermanLocale.h"
#include "tests/support/Win1252Bytes.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {
struct EvalCase {
    const char* answers;
    const char* solutions;
    std::vector<std::string> lines; // question lines
    // scored counts the solutions other than '*', questions counts them all, and the percentage is
    // correct over scored. "ABCDE" against "AB*DE" gives 4, 4 and 5, hence 100.00%.
    int correct, scored, questions;
    const char* summary;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EvalCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << '"' << c.answers << '"' << " vs " << '"' << c.solutions << '"';
}

class EvaluateCases : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvaluateCases, LinesCountsAndSummary) {
    const EvalCase& c = GetParam();
    EvaluationResult r = Evaluate(W(c.answers), W(c.solutions));
    // One more than the question lines, for the summary. It is an ASSERT because the loop below
    // would otherwise index past a result that is too short.
    ASSERT_EQ(r.astrLines.size(), c.lines.size() + 1);
    for (size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(r.astrLines[i], c.lines[i]) << "line " << i;
    EXPECT_EQ(r.astrLines.back(), c.summary);
    EXPECT_EQ(r.nCorrect, c.correct);
    EXPECT_EQ(r.nScored, c.scored);
    EXPECT_EQ(r.nQuestions, c.questions);
}

INSTANTIATE_TEST_SUITE_P(
    Evaluate, EvaluateCases,
    ::testing::Values(
        EvalCase{"ABCDE",
                 "ABCDA",
                 {"r  1  A", "r  2  B", "r  3  C", "r  4  D", "f  5  E A"},
                 4,
                 5,
                 5,
                 "ERGEBNIS:   4 von   5 richtig (= 80.00%)."},
        EvalCase{"ABCDE",
                 "AB*DE",
                 {"r  1  A", "r  2  B", "u  3  C *", "r  4  D", "r  5  E"},
                 4,
                 4,
                 5,
                 "ERGEBNIS:   4 von   4 richtig (= 100.00%)."},
        // '*' as an answer is an ordinary character; against '*' it is not compared.
        EvalCase{"**", "A*", {"f  1  * A", "u  2  * *"}, 0, 1, 2, "ERGEBNIS:   0 von   1 richtig (= 0.00%)."},
        // Short answers: the questions not reached are u lines but still scored.
        EvalCase{"AB",
                 "ABCD",
                 {"r  1  A", "r  2  B", "u  3    C", "u  4    D"},
                 2,
                 4,
                 4,
                 "ERGEBNIS:   2 von   4 richtig (= 50.00%)."},
        // Extra answers are ignored.
        EvalCase{"ABCDE",
                 "ABC",
                 {"r  1  A", "r  2  B", "r  3  C"},
                 3,
                 3,
                 3,
                 "ERGEBNIS:   3 von   3 richtig (= 100.00%)."},
        EvalCase{"", "", {}, 0, 0, 0, "ERGEBNIS:   0 von   0 richtig (= 0.00%)."},
        EvalCase{"ABC",
                 "***",
                 {"u  1  A *", "u  2  B *", "u  3  C *"},
                 0,
                 0,
                 3,
                 "ERGEBNIS:   0 von   0 richtig (= 0.00%)."},
        // A typed blank is compared like a letter; a missing answer is not compared.
        EvalCase{"AB ",
                 "ABC",
                 {"r  1  A", "r  2  B", "f  3    C"},
                 2,
                 3,
                 3,
                 "ERGEBNIS:   2 von   3 richtig (= 66.67%)."},
        EvalCase{"Abc",
                 "ABC",
                 {"r  1  A", "f  2  b B", "f  3  c C"},
                 1,
                 3,
                 3,
                 "ERGEBNIS:   1 von   3 richtig (= 33.33%)."}),
    [](const ::testing::TestParamInfo<EvalCase>& c) {
        // GoogleTest needs a distinct name for each case. The answers alone would not do, as
        // "ABCDE" occurs three times, so the solutions go in as well.
        return CaseName({c.param.answers, c.param.solutions});
    });

TEST(Evaluate, QuestionNumbersRightAlignedUpTo255) {
    std::string sol(255, 'A');
    // Every answer is wrong, so each line starts with f. The index is one below the question
    // number: index 11 is question 12, padded to three places, and index 254 is question 255,
    // which fills them.
    EvaluationResult r = Evaluate(CWin1252String(255, 'B'), W(sol));
    EXPECT_EQ(r.astrLines[11], "f 12  B A");
    EXPECT_EQ(r.astrLines[254], "f255  B A");
}

TEST(Evaluate, SummaryOf150Of254) {
    // 150 hits followed by 104 misses give 150 / 254 = 59.055...%, written as 59.06 in the
    // summary.
    std::string sol(254, 'A'), ans(150, 'A');
    ans += std::string(104, 'B');
    EvaluationResult r = Evaluate(W(ans), W(sol));
    EXPECT_EQ(r.astrLines.back(), "ERGEBNIS: 150 von 254 richtig (= 59.06%).");
    // fPercent keeps the unrounded value; only the text is cut to two decimals.
    EXPECT_FLOAT_EQ(r.fPercent, static_cast<float>(150.0 / 254.0 * 100.0));
}

TEST(Evaluate, PassLimitRoundsUp) {
    // 60 percent of 254 is 152.4 and of 7 is 4.2; both go up to the next whole number.
    EXPECT_EQ(PassLimit60(254), 153);
    EXPECT_EQ(PassLimit60(7), 5);
    EXPECT_EQ(PassLimit60(0), 0);
    // 60 percent of 320 and of 5 are whole numbers, 192 and 3. Rounding up must leave them alone,
    // also when the calculation is done in floating point.
    EXPECT_EQ(PassLimit60(320), 192);
    EXPECT_EQ(PassLimit60(5), 3);
}

// Qt sets the process locale from the environment; a German one must not turn the point into a comma.
TEST(Evaluate, PercentKeepsPointUnderGermanLocale) {
    // A null locale only asks for the current one. The returned text may be overwritten by the
    // next setlocale call, so it is copied before the switch.
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale as it was, so FAIL can return here without restoring
    // anything.
    if (!std::setlocale(LC_ALL, GermanLocaleName()))
        FAIL() << GermanLocaleName() << " is missing; ./test.sh generates it";
    // Shows that printf really writes a comma now. Without this the check on the summary could
    // pass under a locale that changes nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%1.2f", 0.5);
    EXPECT_STREQ(probe, "0,50") << "the German locale is not active";
    EvaluationResult r = Evaluate("A", "ABC");
    EXPECT_EQ(r.astrLines.back(), "ERGEBNIS:   1 von   3 richtig (= 33.33%).");
    // The locale belongs to the whole process and would carry over into later tests. The checks
    // above are EXPECTs, which do not return, so this line is reached even when they fail.
    std::setlocale(LC_ALL, saved.c_str());
}
// Sheets from elsewhere can hold any number of questions: every line reads as printf would write
// it, also where the number runs past three places.
TEST(Evaluate, LongSheetsKeepTheLineFormat) {
    std::string sol, ans;
    // With periods of 5 and 6 the pairs repeat only every 30 questions and cover hits, misses, '*'
    // in the key and '*' as an answer to a letter.
    const char kSol[] = "ABCD*";
    const char kAns[] = "ABDD*C";
    for (int i = 0; i < 12345; ++i) {
        sol += kSol[i % 5];
        ans += kAns[i % 6];
    }
    // Leaves questions 12001 to 12345 unanswered.
    ans.resize(12000); // the last questions have no answer
    EvaluationResult r = Evaluate(W(ans), W(sol));
    ASSERT_EQ(r.astrLines.size(), 12346u);
    int nCorrect = 0, nScored = 0;
    for (size_t i = 0; i < sol.size(); ++i) {
        const char s = sol[i];
        const bool reached = i < ans.size();
        const char a = reached ? ans[i] : ' ';
        char expected[32];
        // A hit shows the letter once; the other lines show answer and solution, with a blank for
        // a missing answer.
        if (reached && s != '*' && a == s)
            std::snprintf(expected, sizeof expected, "r%3i  %c", static_cast<int>(i) + 1, a);
        else
            std::snprintf(expected, sizeof expected, "%c%3i  %c %c", reached && s != '*' ? 'f' : 'u',
                          static_cast<int>(i) + 1, a, s);
        ASSERT_EQ(r.astrLines[i], expected) << "line " << i;
        // Counted whether or not the question was reached: a missing answer lowers the percentage.
        nScored += s != '*';
        nCorrect += reached && s != '*' && a == s;
    }
    EXPECT_EQ(r.nCorrect, nCorrect);
    EXPECT_EQ(r.nScored, nScored);
    EXPECT_EQ(r.astrLines.back().rfind("ERGEBNIS: ", 0), 0u);
    const CEvaluationLines copy = r.astrLines;
    EXPECT_TRUE(copy == r.astrLines.Lines());
}
} // namespace
