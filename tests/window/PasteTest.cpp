/*
 * Checks how clipboard text becomes an answer string, first as a table of whole texts for
 * CleanPasteText, then as single lines for FilterPasteLine. The expected strings show the rule:
 * text is split at line feeds, each line keeps its A to E and * in order, and a line that keeps
 * nothing becomes one *, so later answers stay with their questions.
 */
#include "window/Paste.h"
#include "support/CaseName.h"
#include "tests/support/Win1252Bytes.h"

#include <gtest/gtest.h>

namespace {
struct CleanCase {
    std::string clipboard;
    std::string pasted;
};

// Shows the clipboard text escaped in failure messages. GoogleTest finds this by
// argument-dependent lookup, so it must stay in the namespace of CleanCase.
void PrintTo(const CleanCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.clipboard);
}

class PasteCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(PasteCleaning, KeepsAnswerCharactersPerLine) {
    EXPECT_EQ(CleanPasteText(W(GetParam().clipboard)), GetParam().pasted);
}

INSTANTIATE_TEST_SUITE_P(
    Paste, PasteCleaning,
    ::testing::Values(CleanCase{"A\r\nB\r\nC\r\n", "ABC*"}, // the empty last line counts
                      CleanCase{"A\r\nB\r\nC", "ABC"},      //
                      CleanCase{"A\nB\nC", "ABC"},          //
                      CleanCase{"12. C", "C"},              // question number dropped
                      CleanCase{"A B", "AB"},               // every kept character counts
                      CleanCase{" ", "*"}, CleanCase{"7", "*"}, CleanCase{"a", "*"}, // nothing kept
                      CleanCase{"", "*"},                                            // empty clipboard text
                      CleanCase{"\n", "**"},                                         //
                      CleanCase{"1. A\n2. \n3. E\n", "A*E*"}, // an unanswered question keeps its place
                      CleanCase{"abcdeFGHZ", "*"},            // lower case and F-Z are dropped
                      CleanCase{"x*yB\tD;E", "*BDE"},         // one line, order kept
                      CleanCase{"\xC4\xE9\xFF\x80"
                                "B",
                                "B"},                 // bytes above 127 never match
                      CleanCase{"\xC1\xC2\xC3", "*"}, // ... not even when they look like A-C
                      CleanCase{"A\r\r\nB", "AB"}),
    [](const ::testing::TestParamInfo<CleanCase>& c) { return CaseNamePart(c.param.clipboard); });

TEST(Paste, FilterLineSingleCases) {
    EXPECT_EQ(FilterPasteLine("Frage 12: C\r"_w1252), "C");
    EXPECT_EQ(FilterPasteLine("*"_w1252), "*");
    EXPECT_EQ(FilterPasteLine("**"_w1252), "**");
    // The explicit length 3 carries the NUL and the B into the string; a plain literal would end
    // after A.
    EXPECT_EQ(FilterPasteLine(W(std::string("A\0B", 3))), "AB");
}

TEST(Paste, LongTextKeepsEveryLine) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += std::to_string(i) + ". " + "ABCDE"[i % 5] + "\r\n";
    CWin1252String pasted = CleanPasteText(W(text));
    // 10000 lines give one letter each, and the empty rest after the last line break adds the
    // closing *.
    ASSERT_EQ(pasted.size(), 10001u);
    // The sixth letter comes from i = 5, where 5 % 5 is 0, so A follows E.
    EXPECT_EQ(pasted.substr(0, 6), "ABCDEA");
    EXPECT_EQ(pasted.back(), '*');
}
} // namespace
