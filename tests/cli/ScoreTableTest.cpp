/*
 * Pins down the exact text of the score table and of the progress line. An Evaluate result goes
 * through ScoreRow, which adds the grade for a pass limit, and CsvRow turns that into one line,
 * with CsvField quoting the name. CProgressLine returns the characters to print and gets the time
 * as an argument, so its timing is tested without waiting.
 */
#include "cli/ScoreTable.h"
#include "cli/ProgressLine.h"
#include "tests/support/Win1252Bytes.h"

#include <gtest/gtest.h>

// The apostrophe goes inside the quotes, and a formula sign counts at the start of the field
// alone. A carriage return forces quotes, a tab does not.
TEST(ScoreTable, FieldsAreQuotedOnlyWhenTheyMustBe) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a.txt", "a.txt"},
        {"Müller, Anna.txt", "\"Müller, Anna.txt\""},
        {"sagt \"hallo\".txt", "\"sagt \"\"hallo\"\".txt\""},
        {"zwei\nZeilen", "\"zwei\nZeilen\""},
        {"", ""},
        // what a spreadsheet would compute keeps an apostrophe in front
        {"=1+1", "'=1+1"},
        {"+2+3", "'+2+3"},
        {"-4", "'-4"},
        {"@SUM(1)", "'@SUM(1)"},
        {"=SUM(4,5)", "\"'=SUM(4,5)\""},
        {"\tTab", "'\tTab"},
        {"\rZeile", "\"'\rZeile\""},
        {"a=1+1", "a=1+1"},
        {"dir/=1", "dir/=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.in), c.out) << c.in;
    EXPECT_EQ(CsvHeader(), "Datei,Antworten,Fragen,Gewertet,Richtig,Prozent,Note\r\n");
}

// 150 of 254 scored right: the summary's 59.06; the 60 % limit is 153 (L5 = 138), so the grade is
// "MANGELHAFT"; a limit of 150 makes it "AUSREICHEND", of 170 (L5 = 153) "UNGENÜGEND".
TEST(ScoreTable, RowHasTheEvaluationsNumbersAndTheGradeForTheLimit) {
    std::string key = std::string(254, 'A') + "*";
    // 240 answers to 255 questions: 150 right, 90 wrong, 15 missing. The starred last question is
    // asked but not scored, hence 254, and 150 / 254 gives 59.06.
    std::string answers = std::string(150, 'A') + std::string(90, 'B');
    EvaluationResult result = Evaluate(W(answers), W(key));
    struct Case {
        std::optional<int> limit;
        const char* row;
    } cases[] = {
        {std::nullopt, "x.txt,240,255,254,150,59.06,MANGELHAFT\r\n"},
        {150, "x.txt,240,255,254,150,59.06,AUSREICHEND\r\n"},
        {170, "x.txt,240,255,254,150,59.06,UNGENÜGEND\r\n"},
        {0, "x.txt,240,255,254,150,59.06,GUT\r\n"}, // L1 = 191, L2 = 127
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvRow("x.txt", ScoreRow(W(answers), result, c.limit)), c.row) << c.limit.value_or(-1);
    // With no scored question the share is 0.00 rather than a division by zero.
    EXPECT_EQ(CsvRow("leer.txt", ScoreRow("", Evaluate("", ""), std::nullopt)),
              "leer.txt,0,0,0,0,0.00,SEHR GUT\r\n");
}

TEST(ProgressLine, ShowsOnATerminalAfterASecondAndClearsItsLine) {
    using namespace std::chrono_literals;
    const auto t0 = CProgressLine::Clock::time_point{} + 100s;
    CProgressLine quiet(false, t0);
    EXPECT_EQ(quiet.Update(5, 9, t0 + 5s), "");
    EXPECT_EQ(quiet.Clear(), "");

    CProgressLine line(true, t0);
    EXPECT_EQ(line.Update(3, 120, t0 + 900ms), "") << "nothing within the first second";
    EXPECT_EQ(line.Clear(), "");
    EXPECT_EQ(line.Update(37, 120, t0 + 1100ms), "\r37 von 120 Bögen");
    EXPECT_EQ(line.Update(38, 120, t0 + 1150ms), "") << "at most ten times a second";
    EXPECT_EQ(line.Update(100, 120, t0 + 1300ms), "\r100 von 120 Bögen");
    // The widest text so far had 17 characters and this one has 13, so four blanks wipe the rest;
    // writing it again puts the cursor behind the text.
    EXPECT_EQ(line.Update(9, 9, t0 + 1500ms), "\r9 von 9 Bögen    \r9 von 9 Bögen");
    EXPECT_EQ(line.Clear(), "\r" + std::string(17, ' ') + "\r");
    EXPECT_FALSE(line.IsShown());
}
