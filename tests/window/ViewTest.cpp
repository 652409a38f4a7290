/*
 * Drives the form with real key, mouse, clipboard, drop and input method events, then compares
 * what the fields show, what the document holds and what the message boxes said. Most tests run on
 * a fixture with a new document and a shown, active view; the font tests at the end do without it.
 * A reply is queued with Scripted::ExpectBox before the action that raises the box, and
 * Scripted::Boxes() is read afterwards. Text goes from a field through the view into doc.m_data;
 * an evaluation leaves its lines in doc.m_astrEvaluation and its totals in the view, and enables
 * Print until the data changes.
 */
#include "ViewFixture.h"
#include "support/GermanLocale.h"
#include "tests/support/Win1252Bytes.h"

#include "window/FormTemplate.h"

#include "base/StringTable.h"
#include "support/CaseName.h"

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <clocale>
#include <string>

namespace {
// The percentage comes in as finished text, so the expected decimal point is fixed here whatever
// locale a test sets. Summary(4, 5, 5, "80.00") ends in "4 richtige Antworten", "5 gewertete
// Fragen (von 5)" and "80.00% korrekt.". Scored and total are separate because '*' questions count
// in the total only.
std::string Summary(int correct, int scored, int questions, const char* percent) {
    return "Um eine ausführliche Auswertung zu erhalten, klicke\nauf das Drucker-Symbol oder wähle "
           "'Datei->Drucken...'\nbzw. 'Datei->Auswertung ansehen' im Menü.\n\nZusammenfassung:\n      " +
           std::to_string(correct) + " richtige Antworten\n      " + std::to_string(scored) +
           " gewertete Fragen (von " + std::to_string(questions) + ")\n      " + percent + "% korrekt.";
}

TEST_F(ViewTest, StartShowsEmptySheet) {
    EXPECT_EQ(Text(IDC_ANSWERS), "");
    EXPECT_EQ(Text(IDC_SOLUTIONS), "");
    EXPECT_EQ(Text(IDC_COMMENT), "");
    // The position is the number of the question at the caret, counted from 1, so an empty field
    // shows position 1 beside count 0.
    EXPECT_EQ(Text(IDC_ANSWERS_POS), "1");
    EXPECT_EQ(Text(IDC_ANSWERS_COUNT), "0");
    EXPECT_EQ(Text(IDC_SOLUTIONS_POS), "1");
    EXPECT_EQ(Text(IDC_SOLUTIONS_COUNT), "0");
    EXPECT_EQ(Text(IDC_COLUMNS), "7");
    EXPECT_EQ(Text(IDC_ROWS), "35");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(view.GetDlgItem(IDC_COLOURED))->isChecked());
    EXPECT_FALSE(view.OnUpdateFilePrint());
    EXPECT_FALSE(view.OnUpdateFilePrintPreview());
    EXPECT_FALSE(doc.IsModified());
    // The view's members and the lookup by id must give the same widgets, since the tests below
    // use both ways to reach a field.
    EXPECT_EQ(view.m_editAnswers, view.GetDlgItem(IDC_ANSWERS));
    EXPECT_EQ(view.m_editSolutions, view.GetDlgItem(IDC_SOLUTIONS));
}

// After two letters the caret stands at index 2, which is question 3, while the count is 2.
// Lower-case keys arrive in upper case, and the solutions' numbers stay as they were.
TEST_F(ViewTest, TypingShowsPositionAndCountAndMarksModified) {
    Type(IDC_ANSWERS, "ab");
    EXPECT_EQ(Text(IDC_ANSWERS), "AB");
    EXPECT_EQ(Text(IDC_ANSWERS_POS), "3");
    EXPECT_EQ(Text(IDC_ANSWERS_COUNT), "2");
    EXPECT_EQ(Text(IDC_SOLUTIONS_POS), "1");
    EXPECT_EQ(Text(IDC_SOLUTIONS_COUNT), "0");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_data.m_strAnswers, "AB");
    EXPECT_FALSE(view.m_bEvaluated);
    EXPECT_EQ(Scripted::Beeps(), 0);
}

TEST_F(ViewTest, CaretMovesChangeOnlyTheQuestionNumber) {
    Type(IDC_SOLUTIONS, "abc");
    // Typing has set the flag; it is cleared so that the check at the end speaks for the caret
    // moves alone.
    doc.SetModifiedFlag(FALSE);
    // The caret goes from behind the third letter to index 2, so the position falls from 4 to 3
    // and the count stays at 3.
    QTest::keyClick(Field(IDC_SOLUTIONS), Qt::Key_Left);
    EXPECT_EQ(Text(IDC_SOLUTIONS_POS), "3");
    EXPECT_EQ(Text(IDC_SOLUTIONS_COUNT), "3");
    QTest::keyClick(Field(IDC_SOLUTIONS), Qt::Key_Home);
    EXPECT_EQ(Text(IDC_SOLUTIONS_POS), "1");
    // A click near the right edge lies behind the short text, so the caret lands after the last
    // letter: index 3, shown as 4.
    QTest::mouseClick(Field(IDC_SOLUTIONS), Qt::LeftButton, Qt::NoModifier,
                      QPoint(Field(IDC_SOLUTIONS)->width() - 3, Field(IDC_SOLUTIONS)->height() / 2));
    EXPECT_EQ(Text(IDC_SOLUTIONS_POS), "4");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Text(IDC_ANSWERS_POS), "1");
}

TEST_F(ViewTest, EveryChangeCopiesBothStrings) {
    Type(IDC_SOLUTIONS, "ab");
    // Planted in the document behind the view's back. A change in the answers alone must overwrite
    // it with "AB" from the solutions field, which shows that both strings are copied each time.
    doc.m_data.m_strSolutions = "stale";
    Type(IDC_ANSWERS, "c");
    EXPECT_EQ(doc.m_data.m_strAnswers, "C");
    EXPECT_EQ(doc.m_data.m_strSolutions, "AB");
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_Backspace);
    EXPECT_EQ(doc.m_data.m_strAnswers, "");
    EXPECT_EQ(Text(IDC_ANSWERS_COUNT), "0");
}

TEST_F(ViewTest, EvaluationShowsSummaryAndEnablesPrint) {
    Type(IDC_ANSWERS, "abcde");
    // Four of the five letters agree; the last pair is E against A, which gives 4 of 5 and 80.00%.
    Type(IDC_SOLUTIONS, "abcda");
    // Both are reset after the typing, so what is found later comes from the evaluation alone.
    doc.SetModifiedFlag(FALSE);
    stateSignals = 0;
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].text, Summary(4, 5, 5, "80.00"));
    EXPECT_EQ(Scripted::Boxes()[0].caption, "Auswertung:");
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_OK | MB_ICONINFORMATION);
    // Each line holds the mark, the question number padded to three places and the given letter. A
    // wrong answer has the right letter after it: "f  5  E A" means E was given where A was right.
    std::vector<std::string> lines{"r  1  A", "r  2  B",   "r  3  C",
                                   "r  4  D", "f  5  E A", "ERGEBNIS:   4 von   5 richtig (= 80.00%)."};
    EXPECT_EQ(Bytes(doc.m_astrEvaluation.Lines()), lines);
    EXPECT_EQ(view.m_nPoints, 4);
    EXPECT_EQ(view.m_nScoredQuestions, 5);
    // Sixty percent of 5 scored questions is exactly 3.
    EXPECT_EQ(view.m_nPassLimit, 3);
    EXPECT_TRUE(view.OnUpdateFilePrint());
    EXPECT_TRUE(view.OnUpdateFilePrintPreview());
    // The frame hears of it and finds Print enabled.
    ASSERT_FALSE(printStates.empty());
    // The fixture records the Print state inside the signal handler, so a true value here proves
    // that the view had set its state before it sent the signal. A frame that asks on the signal
    // would otherwise get the old answer.
    EXPECT_TRUE(printStates.back());
    EXPECT_FALSE(doc.IsModified()) << "evaluating must not ask for saving";

    // The next change withdraws the evaluation.
    printStates.clear();
    // One more letter is enough; the view must withdraw Print and also signal it, again with the
    // new state already in place.
    Type(IDC_ANSWERS, "a");
    EXPECT_FALSE(view.OnUpdateFilePrint());
    ASSERT_FALSE(printStates.empty());
    EXPECT_FALSE(printStates.back());
}

TEST_F(ViewTest, LengthQuestionYesGoesOn) {
    // Two answers against four solutions: the counts differ, so a question comes before the
    // summary, and the two replies are queued in that order.
    Type(IDC_ANSWERS, "ab");
    Type(IDC_SOLUTIONS, "abcd");
    Scripted::ExpectBox(IDYES);
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    ASSERT_EQ(Scripted::Boxes().size(), 2u);
    EXPECT_EQ(Scripted::Boxes()[0].text,
              "Die Anzahl der gegebenen Antworten (= 2) stimmt nicht mit der Anzahl der "
              "Lösungen (= 4) überein.\nSoll trotzdem eine Auswertung vorgenommen werden?");
    EXPECT_EQ(Scripted::Boxes()[0].caption, "Achtung!");
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_YESNO | MB_ICONQUESTION);
    // The two unanswered questions are still scored, so the result is 2 of 4 and not 2 of 2.
    EXPECT_EQ(Scripted::Boxes()[1].text, Summary(2, 4, 4, "50.00"));
    // A line marked u keeps the answer's column blank and still shows the right letter, so the
    // columns stay aligned with the other lines.
    std::vector<std::string> lines{"r  1  A", "r  2  B", "u  3    C", "u  4    D",
                                   "ERGEBNIS:   2 von   4 richtig (= 50.00%)."};
    EXPECT_EQ(Bytes(doc.m_astrEvaluation.Lines()), lines);
    EXPECT_TRUE(view.m_bEvaluated);
    EXPECT_EQ(view.m_nEvalCount, 1);
}

TEST_F(ViewTest, LengthQuestionNoChangesNothing) {
    Type(IDC_ANSWERS, "abcde");
    Type(IDC_SOLUTIONS, "abc");
    // A line planted beforehand; were the old evaluation cleared before the question is answered,
    // it would be gone after No.
    doc.m_astrEvaluation = {"previous"};
    stateSignals = 0;
    Scripted::ExpectBox(IDNO);
    ClickEvaluate();
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_NE(Scripted::Boxes()[0].text.find("(= 5)"), std::string::npos);
    EXPECT_NE(Scripted::Boxes()[0].text.find("(= 3)"), std::string::npos);
    EXPECT_EQ(Bytes(doc.m_astrEvaluation.Lines()), std::vector<std::string>{"previous"});
    EXPECT_FALSE(view.m_bEvaluated);
    EXPECT_EQ(view.m_nEvalCount, 0);
    EXPECT_EQ(view.m_nPoints, 0);
    // These are the view's values from before any evaluation, 320 and its sixty percent, 192. No
    // must leave them alone.
    EXPECT_EQ(view.m_nScoredQuestions, 320);
    EXPECT_EQ(view.m_nPassLimit, 192);
    EXPECT_EQ(view.m_anPartCorrect[0], 0);
    // The list also holds the signals sent during typing, since only the counter was reset; Print
    // must have been disabled at each of them.
    for (bool enabled : printStates)
        EXPECT_FALSE(enabled);
}

// Each round lengthens both strings by one letter, so the data is new each time and each run
// counts. The answers are all A while the solutions grow as A, AB, ABA, ABAB, ABABA, which gives
// 1, 1, 2, 2 and 3 right.
TEST_F(ViewTest, FiveEvaluationsGoRoundFourSlots) {
    for (int k = 0; k < 5; ++k) {
        Type(IDC_ANSWERS, "a");
        Type(IDC_SOLUTIONS, k % 2 == 0 ? "a" : "b");
        Scripted::ExpectBox(IDOK);
        ClickEvaluate();
        EXPECT_EQ(view.m_nEvalCount, k + 1);
    }
    // correct / scored per run: 1/1, 1/2, 2/3, 2/4, 3/5; the fifth overwrites slot 0.
    EXPECT_EQ(std::vector<int>(view.m_anPartCorrect, view.m_anPartCorrect + 4),
              (std::vector<int>{3, 1, 2, 2}));
    // The slot is the evaluation count before the run, modulo 4. The fifth run starts at count 4,
    // so its 3 of 5 lands in slot 0 over the first run's 1 of 1.
    EXPECT_EQ(std::vector<int>(view.m_anPartQuestions, view.m_anPartQuestions + 4),
              (std::vector<int>{5, 2, 3, 4}));
}

// Evaluating unchanged data shows the summary again but neither raises the count nor uses another
// slot. Otherwise repeated clicks would fill all four slots with the same result.
TEST_F(ViewTest, RepeatedEvaluationFillsOneSlot) {
    Type(IDC_ANSWERS, "ab");
    Type(IDC_SOLUTIONS, "ab");
    Scripted::ExpectBox(IDOK);
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    ClickEvaluate();
    EXPECT_EQ(Scripted::Boxes().size(), 2u);
    EXPECT_EQ(view.m_nEvalCount, 1);
    EXPECT_EQ(view.m_anPartCorrect[0], 2);
    EXPECT_EQ(view.m_anPartCorrect[1], 0);
    EXPECT_EQ(view.m_anPartQuestions[1], 0);
    // The comment does not count as a change of the data.
    Type(IDC_COMMENT, "x");
    // The comment has marked the document modified by now, yet the count below stays at 1: what
    // matters is a change of the answers or solutions, not the modified flag.
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    EXPECT_EQ(view.m_nEvalCount, 1);
}

TEST_F(ViewTest, EvaluationCountStartsAgainAfter32000) {
    // The upper end of the count: an evaluation that starts at 32000 leaves 0 instead of 32001.
    view.m_nEvalCount = 32000;
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    EXPECT_EQ(view.m_nEvalCount, 0);
    EXPECT_EQ(view.m_anPartQuestions[0], 0);
    // One below the end, so the next evaluation still reaches 32000 and does not start again. The
    // typing that follows is needed, because unchanged data would not count.
    view.m_nEvalCount = 31999;
    Type(IDC_ANSWERS, "a");
    Type(IDC_SOLUTIONS, "a");
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    EXPECT_EQ(view.m_nEvalCount, 32000);
    // 31999 % 4 is 3, so the single right answer is found in the last slot.
    EXPECT_EQ(view.m_anPartCorrect[31999 % 4], 1);
}

// One run of the pass limit test: the number of scored questions and the limit the view must work
// out from it.
struct PassCase {
    int scored;
    int passLimit;
};

// GoogleTest finds this overload through the argument's type and prints "S=254" for a failing
// case; without it the report would show the struct's raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << "S=" << c.scored;
}

// Joins the form fixture with the parameter, so each case gets its own new document and view.
class ViewPassLimit : public ViewTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(ViewPassLimit, SixtyPercentRoundedUp) {
    // With 0 the solutions become three stars and the answers three letters: the sheet has three
    // questions, none of them scored.
    const int n = GetParam().scored;
    // Program-set text is reported like typing; '*' questions are not scored.
    view.m_editSolutions->SetWindowText(n == 0 ? CWin1252String("***"_w1252)
                                               : CWin1252String(static_cast<size_t>(n), 'a'));
    // The answers get the same length as the solutions in each case, so no question about the
    // lengths comes up and one scripted box is enough.
    view.m_editAnswers->SetWindowText(CWin1252String(n == 0 ? 3 : static_cast<size_t>(n), 'a'));
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    EXPECT_EQ(view.m_nPassLimit, GetParam().passLimit);
    EXPECT_EQ(view.m_nScoredQuestions, n);
    // Answers and solutions hold the same letters, so the points equal the number of scored
    // questions.
    EXPECT_EQ(view.m_nPoints, n);
}

// 5 and 255 give whole numbers, 3 and 153, which must not be raised by one. 7 gives 4.2 and 254
// gives 152.4, which go up to 5 and 153. 0 must stay 0.
INSTANTIATE_TEST_SUITE_P(View, ViewPassLimit,
                         ::testing::Values(PassCase{254, 153}, PassCase{7, 5}, PassCase{0, 0}, PassCase{5, 3},
                                           PassCase{255, 153}),
                         [](const ::testing::TestParamInfo<PassCase>& c) {
                             // The name is built from the scored count alone, so each count may
                             // stand in the list only once; test names within a suite must be
                             // unique.
                             return "Scored" + std::to_string(c.param.scored);
                         });

TEST_F(ViewTest, SummaryUsesPointUnderGermanLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* german = GermanLocaleName();
    // A failed setlocale returns null and leaves the locale as it was, so the skip needs no
    // restoring.
    if (!std::setlocale(LC_ALL, german))
        GTEST_SKIP() << "no German locale installed";
    Type(IDC_ANSWERS, "abc");
    // Only the first of the three pairs agrees, and 1 of 3 gives a fraction, 33.33, in which a
    // German decimal comma would show.
    Type(IDC_SOLUTIONS, "add");
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    // The locale belongs to the whole process. It is put back before the ASSERT below, which could
    // leave the function early and pass the German locale on to later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].text, Summary(1, 3, 3, "33.33"));
}

// No answers and no solutions are equal counts, so no question comes first. The percentage of 0
// out of 0 must come out as 0.00, and the result line and Print are there as after any other
// evaluation.
TEST_F(ViewTest, BothStringsEmptyStillEvaluates) {
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].text, Summary(0, 0, 0, "0.00"));
    EXPECT_EQ(Bytes(doc.m_astrEvaluation.Lines()),
              std::vector<std::string>{"ERGEBNIS:   0 von   0 richtig (= 0.00%)."});
    EXPECT_TRUE(view.OnUpdateFilePrint());
}

TEST_F(ViewTest, FallbackTextsWhenTheStringTableLacksThem) {
    // The filter picks the ids whose texts are to be treated as absent, so that the view has to
    // use its built-in ones.
    SetStringTableFilter([](UINT id) { return id == 61451 || id == 61447 || id == 61454 || id == 61455; });
    Type(IDC_ANSWERS, "a");
    Scripted::ExpectBox(IDYES);
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    ASSERT_EQ(Scripted::Boxes().size(), 2u);
    EXPECT_EQ(Scripted::Boxes()[0].caption, "Achtung!");
    EXPECT_NE(Scripted::Boxes()[0].text.find("(= 1)"), std::string::npos);
    // Without the colon this is the built-in caption; the string table's one, seen in the summary
    // test above, is "Auswertung:". The difference proves that the fallback was taken.
    EXPECT_EQ(Scripted::Boxes()[1].caption, "Auswertung");
    EXPECT_NE(Scripted::Boxes()[1].text.find("klicke\nauf"), std::string::npos);
    EXPECT_NE(Scripted::Boxes()[1].text.find("0.00% korrekt."), std::string::npos);
}

TEST_F(ViewTest, OpenedSheetShowsItsCountsWithoutAClick) {
    // Evaluated first so that Print is enabled, and the load further down has something to
    // withdraw.
    Type(IDC_ANSWERS, "abc");
    Scripted::ExpectBox(IDYES);
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    ASSERT_TRUE(view.m_bEvaluated);
    // What Open does: the file's record into the document, flag cleared, the view updated.
    doc.m_data.m_strAnswers = CWin1252String(60, 'A');
    doc.m_data.m_strSolutions = CWin1252String(30, 'B');
    doc.m_data.m_strComment = "Physikum";
    doc.SetModifiedFlag(FALSE);
    view.OnUpdate();
    // OnUpdate leaves part of the refresh to the event loop; without this call the counts could
    // still be those of the former sheet.
    QApplication::processEvents();
    EXPECT_EQ(Text(IDC_ANSWERS), QString(60, QLatin1Char('A')));
    EXPECT_EQ(Text(IDC_ANSWERS_COUNT), "60");
    EXPECT_EQ(Text(IDC_ANSWERS_POS), "1"); // the caret stands at the start of a loaded text
    EXPECT_EQ(Text(IDC_SOLUTIONS_COUNT), "30");
    EXPECT_EQ(view.m_nAnswersCount, 60);
    EXPECT_EQ(Text(IDC_COMMENT), "Physikum");
    // Filling the fields from the document goes through the same change reports as typing, but it
    // must not make a sheet that was just opened look edited.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(view.OnUpdateFilePrint());
    // The old lines stay until the next evaluation.
    EXPECT_FALSE(doc.m_astrEvaluation.empty());
    // Equal counts now, so no question before the evaluation.
    doc.m_data.m_strSolutions = CWin1252String(60, 'A');
    // The document was changed directly, so the view has to be told and the event loop run before
    // the fields hold the new solutions.
    view.OnUpdate();
    QApplication::processEvents();
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    EXPECT_EQ(view.m_nPoints, 60);
}

TEST_F(ViewTest, CommentMarksModifiedButKeepsPrint) {
    Type(IDC_ANSWERS, "a");
    Type(IDC_SOLUTIONS, "a");
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    // Cleared after the evaluation, so the flag found below can only come from typing the comment.
    doc.SetModifiedFlag(FALSE);
    Type(IDC_COMMENT, "Test 1");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_data.m_strComment, "Test 1");
    EXPECT_TRUE(view.OnUpdateFilePrint());
    // The comment field converts nothing and stops at 80 characters.
    Retype(IDC_COMMENT, QString(90, QLatin1Char('x')));
    // Ninety typed letters leave eighty, and they stay in lower case, unlike letters typed into
    // the answers.
    EXPECT_EQ(doc.m_data.m_strComment, std::string(80, 'x'));
}

TEST_F(ViewTest, ColouredCheckBoxIsTakenAtOnce) {
    Type(IDC_ANSWERS, "a");
    Type(IDC_SOLUTIONS, "a");
    Scripted::ExpectBox(IDOK);
    ClickEvaluate();
    doc.SetModifiedFlag(FALSE);
    QTest::mouseClick(view.GetDlgItem(IDC_COLOURED), Qt::LeftButton);
    EXPECT_FALSE(view.m_bColoured);
    // The colour choice concerns neither the data nor the result, so the evaluation stands and
    // nothing needs saving.
    EXPECT_TRUE(view.m_bEvaluated);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewTest, ColumnsSpinStopsAtSeven) {
    // The columns start at their upper limit, 7, so a step up must change neither the text nor the
    // value.
    QTest::keyClick(Field(IDC_COLUMNS), Qt::Key_Up);
    EXPECT_EQ(Text(IDC_COLUMNS), "7");
    EXPECT_EQ(view.m_nColumns, 7);
    Retype(IDC_COLUMNS, "6");
    EXPECT_EQ(view.m_nColumns, 7) << "typing alone is not taken";
    // Press and release are sent apart to show that the step is taken at the press. It starts from
    // the typed 6, not from the stored 7.
    QTest::keyPress(Field(IDC_COLUMNS), Qt::Key_Up);
    EXPECT_EQ(Text(IDC_COLUMNS), "7");
    EXPECT_EQ(view.m_nColumns, 7);
    QTest::keyRelease(Field(IDC_COLUMNS), Qt::Key_Up);
    Retype(IDC_COLUMNS, "2");
    // Two steps from 2: the first reaches 1, the second must stop there. No box appears, because a
    // step never leaves the range.
    QTest::keyClick(Field(IDC_COLUMNS), Qt::Key_Down);
    QTest::keyClick(Field(IDC_COLUMNS), Qt::Key_Down);
    EXPECT_EQ(Text(IDC_COLUMNS), "1");
    EXPECT_EQ(view.m_nColumns, 1);
    EXPECT_TRUE(Scripted::Boxes().empty());
}

TEST_F(ViewTest, RowsSpinArrowButtons) {
    auto buttons = view.GetDlgItem(IDC_ROWS_SPIN)->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The order of the child buttons says nothing about their direction, so the arrow type decides
    // which is which.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QToolButton* down = up == buttons[0] ? buttons[1] : buttons[0];
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(Text(IDC_ROWS), "36");
    EXPECT_EQ(view.m_nRows, 36);
    // 40 is the upper limit of the rows: a step up from the typed number stays there, and the step
    // down then gives 39.
    Retype(IDC_ROWS, "40");
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(view.m_nRows, 40);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(view.m_nRows, 39);
    EXPECT_FALSE(doc.IsModified());
}

// With 0 in "Spalten" a step of "Zeilen" shows the columns' message; that box takes the mouse
// release, so the arrow stays held here: one click is still one step and one box.
TEST_F(ViewTest, RowsStepThatShowsABoxIsOneStep) {
    Retype(IDC_COLUMNS, "0");
    QToolButton* up = nullptr;
    for (QToolButton* b : view.GetDlgItem(IDC_ROWS_SPIN)->findChildren<QToolButton*>())
        if (b->arrowType() == Qt::UpArrow)
            up = b;
    ASSERT_NE(up, nullptr);
    Scripted::ExpectBox(IDOK);
    // The press alone starts the step and raises the box; the release is held back until after the
    // wait.
    QTest::mousePress(up, Qt::LeftButton);
    // Gives an arrow that is still held time to repeat. A repeat would move the rows past 36 and
    // raise a second box, for which no reply is queued.
    QTest::qWait(1200);
    EXPECT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Text(IDC_ROWS), "36");
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_EQ(Text(IDC_ROWS), "36");
}

TEST_F(ViewTest, OutOfRangeColumnsGetTheMessageAtEachAnswerChange) {
    Retype(IDC_COLUMNS, "9");
    EXPECT_EQ(Text(IDC_COLUMNS), "9") << "an out-of-range number can be typed";
    EXPECT_TRUE(Scripted::Boxes().empty());
    for (int round = 1; round <= 2; ++round) {
        Scripted::ExpectBox(IDOK);
        // The key press changes the answers and raises the box, which moves the focus to the
        // columns. KeyAsUser then sends the release there, as a real keyboard would, so each round
        // brings one box; a release sent to the answers could bring another.
        KeyAsUser(IDC_ANSWERS, Qt::Key_A);
        ASSERT_EQ(Scripted::Boxes().size(), static_cast<size_t>(round));
        EXPECT_EQ(Scripted::Boxes().back().text, "Bitte gib eine ganze Zahl zwischen 1 und 7 ein.");
        EXPECT_EQ(QApplication::focusWidget(), Field(IDC_COLUMNS));
    }
    // The fields before the failing one were still taken.
    EXPECT_EQ(doc.m_data.m_strAnswers, "AA");
    EXPECT_EQ(Text(IDC_ANSWERS_COUNT), "2");
    Retype(IDC_COLUMNS, "5");
    // With 5 in the columns the same kind of change passes: the new value is taken and the number
    // of boxes stays at 2.
    Type(IDC_ANSWERS, "b");
    EXPECT_EQ(view.m_nColumns, 5);
    EXPECT_EQ(Scripted::Boxes().size(), 2u);
}

TEST_F(ViewTest, ExchangeStopsAtTheFirstFailingField) {
    Retype(IDC_COLUMNS, "0");
    // Both numbers are out of range, but the columns come before the rows, so one box naming 1 to
    // 7 appears and the rows are not looked at: m_nRows keeps 35.
    Retype(IDC_ROWS, "99");
    Scripted::ExpectBox(IDOK);
    KeyAsUser(IDC_SOLUTIONS, Qt::Key_A);
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_NE(Scripted::Boxes()[0].text.find("1 und 7"), std::string::npos);
    EXPECT_EQ(view.m_nRows, 35);
    // An empty number field is not a number.
    Retype(IDC_COLUMNS, "3");
    Retype(IDC_ROWS, "");
    // Retype with no keys only selects the text, so it takes Backspace to empty the field.
    QTest::keyClick(Field(IDC_ROWS), Qt::Key_Backspace);
    ASSERT_EQ(Text(IDC_ROWS), "");
    Scripted::ExpectBox(IDOK);
    KeyAsUser(IDC_SOLUTIONS, Qt::Key_B);
    ASSERT_EQ(Scripted::Boxes().size(), 2u);
    EXPECT_EQ(Scripted::Boxes()[1].text, "Bitte gib eine ganze Zahl ein.");
    // The columns come before the failing rows, so their 3 was still taken.
    EXPECT_EQ(view.m_nColumns, 3);
}

TEST_F(ViewTest, TooltipsFromTheStringTable) {
    const std::map<int, QString> tips{
        {IDC_ANSWERS, "Gebe hier deine Antworten ein."},
        {IDC_SOLUTIONS, "Gebe hier die richtigen Lösungen ein."},
        {IDC_EVALUATE, "Prüfung auswerten"},
        {IDC_BROWSE_ANSWERS, "Antworten aus Textdatei importieren"},
        {IDC_BROWSE_SOLUTIONS, "Lösungen aus HTML- oder Textdatei importieren"},
        {IDC_COMMENT, "Hier kannst du einen Kommentar eingeben."},
    };
    int withTip = 0;
    for (QWidget* w : view.Controls()) {
        const int id = view.GetDlgCtrlID(w);
        auto it = tips.find(id);
        // Controls outside the table must have no tooltip at all, so one given to the wrong
        // control fails as well.
        EXPECT_EQ(w->toolTip(), it == tips.end() ? QString() : it->second) << "control " << id;
        withTip += !w->toolTip().isEmpty();
    }
    // The loop sees only the controls the view lists. The count makes sure that all six entries of
    // the table were met there.
    EXPECT_EQ(withTip, 6);
}

TEST_F(ViewTest, TabOrderIsTemplateOrder) {
    // The answers stand at both ends because Tab from the last control must come back to the
    // first. The spin controls are not in the list, since Tab passes them by.
    const std::vector<int> order{IDC_ANSWERS,   IDC_ANSWERS_POS,   IDC_ANSWERS_COUNT,   IDC_BROWSE_ANSWERS,
                                 IDC_SOLUTIONS, IDC_SOLUTIONS_POS, IDC_SOLUTIONS_COUNT, IDC_BROWSE_SOLUTIONS,
                                 IDC_COMMENT,   IDC_EVALUATE,      IDC_COLUMNS,         IDC_ROWS,
                                 IDC_COLOURED,  IDC_ANSWERS};
    Field(IDC_ANSWERS)->setFocus();
    std::vector<int> seen{view.GetDlgCtrlID(QApplication::focusWidget())};
    for (size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.push_back(view.GetDlgCtrlID(QApplication::focusWidget()));
    }
    EXPECT_EQ(seen, order);
    // Tab is also pressed in the answer fields and must not be treated as a wrong answer key
    // there.
    EXPECT_EQ(Scripted::Beeps(), 0);
}

TEST_F(ViewTest, ControlsFitTheFormAndSpinsSitAtTheirBuddies) {
    const QSize form = view.widget()->size();
    for (QWidget* w : view.Controls())
        EXPECT_TRUE(QRect(QPoint(0, 0), form).contains(view.SurfaceRect(w))) << view.GetDlgCtrlID(w);
    for (auto [edit, spin] : {std::pair{IDC_COLUMNS, IDC_COLUMNS_SPIN}, std::pair{IDC_ROWS, IDC_ROWS_SPIN}}) {
        QRect e = view.SurfaceRect(view.GetDlgItem(edit)), s = view.SurfaceRect(view.GetDlgItem(spin));
        // QRect::right() is the last column inside the rectangle, so adding 1 gives the first one
        // beside it: the spin touches its field with neither gap nor overlap.
        EXPECT_EQ(e.right() + 1, s.left());
        EXPECT_EQ(e.top(), s.top());
        EXPECT_EQ(e.height(), s.height());
    }
    // Position and size are given in dialog units and converted by the view, so the check holds
    // for whatever font the form uses.
    EXPECT_EQ(view.SurfaceRect(view.GetDlgItem(IDC_ANSWERS)), view.MapDialogRect(49, 32, 399, 12));
}

TEST_F(ViewTest, SmallWindowScrollsTheForm) {
    view.resize(view.widget()->width() / 2, view.widget()->height() / 2);
    QApplication::processEvents();
    ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
    ASSERT_GT(view.horizontalScrollBar()->maximum(), 0);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    // Scrolling down moves the form up inside the view, so its top edge gets a negative position.
    EXPECT_LT(view.widget()->y(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.m_nRows, 35);
    // A window as large as the form needs no scrolling.
    view.resize(view.widget()->size() + QSize(40, 40));
    QApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

// ---- paste ----

class ViewPasteTest : public ViewTest {
protected:
    // Owned by the application, so it must not be deleted here. Its content outlasts a test, so a
    // test that depends on it sets it first.
    QClipboard* clip = QGuiApplication::clipboard();
};

TEST_F(ViewPasteTest, EnabledOnlyInAnAnswerFieldWithTextOnTheClipboard) {
    clip->setText("A\nB");
    struct {
        int id;
        bool enabled;
    } cases[] = {{IDC_ANSWERS, true},      {IDC_SOLUTIONS, true},        {IDC_COMMENT, false},
                 {IDC_ANSWERS_POS, false}, {IDC_SOLUTIONS_COUNT, false}, {IDC_COLUMNS, false},
                 {IDC_EVALUATE, false}};
    for (auto c : cases) {
        // GetDlgItem instead of Field, because the list also holds a button, for which Field would
        // return null.
        view.GetDlgItem(c.id)->setFocus();
        EXPECT_EQ(view.OnUpdateEditPaste(), c.enabled) << "focus on " << c.id;
    }
    Field(IDC_ANSWERS)->setFocus();
    clip->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(view.OnUpdateEditPaste()) << "an image is no text";
    clip->clear();
    EXPECT_FALSE(view.OnUpdateEditPaste());
    // Empty text differs from a cleared clipboard: there is a text, so Paste is offered.
    clip->setText("");
    EXPECT_TRUE(view.OnUpdateEditPaste()) << "empty text is still text";
    // With no field focused there is no place to paste to, although the clipboard still holds
    // text.
    Field(IDC_ANSWERS)->clearFocus();
    EXPECT_FALSE(view.OnUpdateEditPaste());
}

TEST_F(ViewPasteTest, CleanedTextGoesToClipboardAndCaret) {
    Type(IDC_ANSWERS, "de");
    Field(IDC_ANSWERS)->setCursorPosition(1);
    doc.SetModifiedFlag(FALSE);
    // Each line gives its answer letter without the number. The lower-case b gives a star, and so
    // does the empty rest after the last line break, hence "A*C*" from three lines.
    clip->setText("1. A\r\n2. b\r\n3. C\r\n");
    view.OnEditPaste();
    EXPECT_EQ(Text(IDC_ANSWERS), "DA*C*E");
    EXPECT_EQ(clip->text(), "A*C*");
    EXPECT_EQ(doc.m_data.m_strAnswers, "DA*C*E");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Text(IDC_ANSWERS_COUNT), "6");
    // Four characters went in at index 1, so the caret stands at index 5 and shows as question 6.
    EXPECT_EQ(Text(IDC_ANSWERS_POS), "6");
    // Pasting again gives the cleaned form once more.
    view.OnEditPaste();
    // The clipboard now holds "A*C*", which goes in at the caret, between the first insertion and
    // the E. The text passes the filter unchanged, so pasting repeatedly does not alter it.
    EXPECT_EQ(Text(IDC_ANSWERS), "DA*C*A*C*E");
}

TEST_F(ViewPasteTest, SelectionIsReplaced) {
    Type(IDC_SOLUTIONS, "abcd");
    // Selects B and C. The pasted lower-case e turns into one star, which replaces both letters.
    Field(IDC_SOLUTIONS)->setSelection(1, 2);
    clip->setText("e");
    view.OnEditPaste();
    EXPECT_EQ(Text(IDC_SOLUTIONS), "A*D");
    EXPECT_EQ(doc.m_data.m_strSolutions, "A*D");
}

// Empty text counts as one line without an answer, and such a line gives a star.
TEST_F(ViewPasteTest, EmptyClipboardTextPastesOneStar) {
    Field(IDC_ANSWERS)->setFocus();
    clip->setText("");
    view.OnEditPaste();
    EXPECT_EQ(Text(IDC_ANSWERS), "*");
}

TEST_F(ViewPasteTest, LimitCutsTheInsertion) {
    // Leaves two places below the limit of 255, so of the four letters B, C, D and E only B and C
    // go in, and without a message.
    view.m_editAnswers->SetWindowText(CWin1252String(253, 'A'));
    Field(IDC_ANSWERS)->setFocus();
    Field(IDC_ANSWERS)->end(false);
    clip->setText("B\nC\nD\nE");
    view.OnEditPaste();
    EXPECT_EQ(Text(IDC_ANSWERS), QString(253, QLatin1Char('A')) + "BC");
    EXPECT_EQ(doc.m_data.m_strAnswers.size(), 255u);
    EXPECT_TRUE(Scripted::Boxes().empty());
}

// Text reaching a field another way than the paste command: a middle-click on the primary
// selection, a drop, an input method's commit. The offscreen platform has no selection; there the
// middle-click's own insertion is driven directly.
enum class Road { MiddleClick, Drop, InputMethod };

// Puts the text into the field by the given road. The field must be one of the form's CEdit
// fields, because the middle-click road may cast to that type.
void Bring(QLineEdit* field, Road road, const QString& text) {
    // Close to the right edge at half height, which is behind a text shorter than the field, so a
    // click or drop there adds at the end.
    const QPoint end(field->width() - 3, field->height() / 2);
    switch (road) {
    case Road::MiddleClick:
        if (QGuiApplication::clipboard()->supportsSelection()) {
            QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
            QTest::mouseClick(field, Qt::MiddleButton, Qt::NoModifier, end);
        } else {
            field->end(false);
            static_cast<CEdit*>(field)->InsertPasted(text);
        }
        break;
    case Road::Drop: {
        // Both drag events only point to this object, so it has to outlive them.
        QMimeData mime;
        mime.setText(text);
        // A drop goes to the widget that took the drag when it entered.
        QDragEnterEvent enter(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        EXPECT_TRUE(drop.isAccepted());
        break;
    }
    case Road::InputMethod: {
        field->end(false);
        // The whole text arrives as one commit and not key by key, so the field has to filter it
        // as it does pasted text.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        break;
    }
    }
}

TEST_F(ViewPasteTest, EveryOtherRoadIsCleanedAndStopsAt255) {
    // With 250 letters in place five more fit. The first text gives three stars. The second gives
    // B, C and twenty D, of which "BCDDD" remains.
    const struct {
        const char* brought;
        const char* added;                                    // what joins the 250 letters
    } texts[] = {{"1. b\n2. c\ndddddddddddddddddddd", "***"}, // lower case: nothing kept per line
                 {"1. B\n2. C\nDDDDDDDDDDDDDDDDDDDD", "BCDDD"}};
    for (Road road : {Road::MiddleClick, Road::Drop, Road::InputMethod}) {
        for (const auto& t : texts) {
            for (int id : {IDC_ANSWERS, IDC_SOLUTIONS}) {
                SCOPED_TRACE(testing::Message()
                             << "road " << int(road) << ", field " << id << ", " << t.brought);
                QLineEdit* field = Field(id);
                // Sets the same start for each combination, so nothing from the round before is
                // left in the field.
                static_cast<CEdit*>(field)->SetWindowText(CWin1252String(250, 'A'));
                field->setFocus();
                Bring(field, road, QString::fromUtf8(t.brought));
                QString added = Text(id);
                // Removing the filler leaves just what was added, wherever it went in. This works
                // because neither text contains an A.
                added.remove(QLatin1Char('A'));
                EXPECT_EQ(added, QString::fromUtf8(t.added));
                EXPECT_LE(Text(id).size(), 255);
                const CWin1252String& inDocument =
                    id == IDC_ANSWERS ? doc.m_data.m_strAnswers : doc.m_data.m_strSolutions;
                // The field may not be ahead of the document: the text that was added must have
                // been copied whichever road it took.
                EXPECT_EQ(inDocument, Text(id).toStdString());
                // The form takes the field on every Return without a message.
                KeyAsUser(id, Qt::Key_Return);
                EXPECT_TRUE(Scripted::Boxes().empty());
            }
        }
    }
}

// The comment keeps its text as it is, but only its first line, no control characters, and 80
// characters at most, whichever way the text comes.
TEST_F(ViewPasteTest, CommentTakesOneLineWithinItsLimit) {
    for (Road road : {Road::MiddleClick, Road::Drop, Road::InputMethod}) {
        SCOPED_TRACE(int(road));
        static_cast<CEdit*>(Field(IDC_COMMENT))->SetWindowText(CWin1252String(70, 'k'));
        Field(IDC_COMMENT)->setFocus();
        // The literal is split after \x01 because the c would otherwise be read as part of the hex
        // number. The tab becomes a space, the control character and the second line are dropped,
        // and ten places are free after the 70 letters, so "a bc 12345" remains.
        Bring(Field(IDC_COMMENT), road,
              QStringLiteral("a\tb\x01"
                             "c 1234567890\nzweite Zeile"));
        EXPECT_EQ(Text(IDC_COMMENT).toStdString(), std::string(70, 'k') + "a bc 12345");
        EXPECT_EQ(doc.m_data.m_strComment, Text(IDC_COMMENT).toStdString());
    }
}

// The comment's own menu pastes within the limit too.
TEST_F(ViewPasteTest, CommentMenuPasteStopsAtItsLimit) {
    // Two places are left below 80, so "ab" of the six letters fits.
    static_cast<CEdit*>(Field(IDC_COMMENT))->SetWindowText(CWin1252String(78, 'k'));
    Field(IDC_COMMENT)->setFocus();
    Field(IDC_COMMENT)->end(false);
    clip->setText("abcdef");
    // Opened as by the menu key, which needs no mouse position over the text and leaves the caret
    // at the end.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              Field(IDC_COMMENT)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Field(IDC_COMMENT), &menuKey);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    // Qt puts the shortcut behind the name in the action's text, so only the beginning is
    // compared, in the translation Qt itself uses for this menu.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
            paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(Text(IDC_COMMENT).toStdString(), std::string(78, 'k') + "ab");
}

// One character from an input method is a key: upper-cased, a beep for what is no answer.
TEST_F(ViewPasteTest, InputMethodKeyIsTyped) {
    Field(IDC_ANSWERS)->setFocus();
    // The X goes in although it is no answer; the beep only warns. That makes "BX" with exactly
    // one beep.
    for (const char* key : {"b", "x"}) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(key));
        QApplication::sendEvent(Field(IDC_ANSWERS), &commit);
    }
    EXPECT_EQ(Text(IDC_ANSWERS), "BX");
    EXPECT_EQ(Scripted::Beeps(), 1);
    // At the limit a single committed letter is refused like any other, so the length stays at
    // 255.
    static_cast<CEdit*>(Field(IDC_ANSWERS))->SetWindowText(CWin1252String(255, 'A'));
    Field(IDC_ANSWERS)->end(false);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("c"));
    QApplication::sendEvent(Field(IDC_ANSWERS), &commit);
    EXPECT_EQ(Text(IDC_ANSWERS).size(), 255);
}

TEST_F(ViewPasteTest, DisabledPlacesPasteNothing) {
    Type(IDC_COMMENT, "x");
    clip->setText("A B\nC");
    // The focus is still in the comment, where the command does nothing: neither the field nor the
    // clipboard may change.
    view.OnEditPaste();
    EXPECT_EQ(Text(IDC_COMMENT), "x");
    EXPECT_EQ(clip->text(), "A B\nC") << "the clipboard is changed only by a paste";
    Field(IDC_ANSWERS)->setFocus();
    clip->setImage(QImage(2, 2, QImage::Format_RGB32));
    view.OnEditPaste();
    EXPECT_EQ(Text(IDC_ANSWERS), "");
    EXPECT_TRUE(Scripted::Boxes().empty());
}

TEST_F(ViewPasteTest, PasteCommandReachesTheView) {
    Field(IDC_SOLUTIONS)->setFocus();
    clip->setText("A\nB\n");
    // Goes through the view's command entry instead of calling OnEditPaste, so the link from the
    // command id to the paste is covered too. The line break at the end adds the star.
    view.OnCommand(ID_EDIT_PASTE);
    EXPECT_EQ(Text(IDC_SOLUTIONS), "AB*");
}

TEST_F(ViewPasteTest, StateSignalOnFocusAndClipboard) {
    Field(IDC_ANSWERS)->setFocus();
    // Moving the focus sends the signal as well, so the counter is reset after it and before the
    // clipboard changes.
    stateSignals = 0;
    clip->setText("A");
    // Windows tells of a clipboard change by a message of its own, after the change.
    EXPECT_TRUE(QTest::qWaitFor([this] { return stateSignals >= 1; }, 2000));
    stateSignals = 0;
    Field(IDC_COMMENT)->setFocus();
    EXPECT_GE(stateSignals, 1);
}
} // namespace

namespace {
// A file made elsewhere may hold more than the form takes; it is shown whole and the form says so.
TEST_F(ViewTest, OverlongSheetFromAFileIsShownWholeWithAMessage) {
    doc.m_data.m_strAnswers = CWin1252String(300, 'A');
    doc.m_data.m_strComment = CWin1252String(100, 'k');
    view.OnUpdate();
    // The replies can be queued after OnUpdate because the boxes come up only when the event loop
    // runs the deferred refresh.
    Scripted::ExpectBox(IDOK);
    Scripted::ExpectBox(IDOK);
    QApplication::processEvents();
    ASSERT_EQ(Scripted::Boxes().size(), 2u);
    EXPECT_EQ(Scripted::Boxes()[0].text, "Bitte gib nicht mehr als 80 Zeichen ein.");
    EXPECT_EQ(Text(IDC_ANSWERS).size(), 300);
    EXPECT_EQ(Text(IDC_COMMENT).size(), 100);
    // Nothing may be cut on the way through the form: the document keeps all 300 letters, so
    // saving again loses none of them.
    EXPECT_EQ(doc.m_data.m_strAnswers.size(), 300u);
    EXPECT_FALSE(doc.IsModified());
}
} // namespace

namespace {
// A sheet from another writer with a comment over 80 characters: the form names the fault at every
// exchange, and what the user types still reaches the document.
TEST_F(ViewTest, TypingReachesTheDocumentDespiteAnOverLongComment) {
    doc.m_data.m_strComment = CWin1252String(100, 'x');
    doc.m_data.m_strAnswers = "AB";
    for (int i = 0; i < 2; ++i) // the deferred refresh of both fields
        Scripted::ExpectBox(IDOK);
    view.OnUpdate();
    QApplication::processEvents();
    for (int i = 0; i < 2; ++i) // the change and the key release
        Scripted::ExpectBox(IDOK);
    Field(IDC_ANSWERS)->setFocus();
    Field(IDC_ANSWERS)->end(false);
    // One letter behind "AB". The comment is still too long, so this key brings up its message,
    // yet the new letter must not be lost.
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_C);
    EXPECT_EQ(doc.m_data.m_strAnswers, "ABC");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Scripted::Boxes().back().text, "Bitte gib nicht mehr als 80 Zeichen ein.");
}
} // namespace

namespace {
// Qt's stand-in face gives way to the form's, in the desktop's size; a face the desktop names stays.
TEST(WindowFace, TheFormFaceReplacesOnlyQtsStandIn) {
    // The application font is shared by the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const QFont before = QApplication::font();
    struct Case {
        const char* family;
        int points;
        const char* after;
    };
    // "Sans Serif" is replaced at both sizes with the point size kept; Cantarell is left alone.
    for (const Case& c : {Case{"Sans Serif", 9, "Liberation Sans"}, Case{"Sans Serif", 12, "Liberation Sans"},
                          Case{"Cantarell", 11, "Cantarell"}}) {
        QApplication::setFont(QFont(QString::fromLatin1(c.family), c.points));
        UseFormFaceWhereTheDesktopNamesNone();
        EXPECT_EQ(QApplication::font().family(), QString::fromLatin1(c.after)) << c.family;
        EXPECT_EQ(QApplication::font().pointSize(), c.points) << c.family;
    }
    QApplication::setFont(before);
}
} // namespace

namespace {
// The form's font follows a face the desktop names, in its size; where it names none, the form keeps
// the face and size it was laid out in.
TEST(FormFont, FollowsTheFaceTheDesktopNames) {
    struct Case {
        const char* family;
        double points;
        const char* face;
        double formPoints;
    };
    // At 14 points the two kinds part: the form keeps its own 9 points under "Sans Serif" but
    // follows DejaVu Sans to 14. The 10.5 shows that fractions of a point are kept, not rounded.
    for (const Case& c :
         {Case{"Sans Serif", 9, "Liberation Sans", 9}, Case{"Sans Serif", 14, "Liberation Sans", 9},
          Case{"DejaVu Sans", 14, "DejaVu Sans", 14}, Case{"Cantarell", 10.5, "Cantarell", 10.5}}) {
        QFont desktop(QString::fromLatin1(c.family));
        desktop.setPointSizeF(c.points);
        const QFont form = FormFontFor(desktop);
        EXPECT_EQ(form.family().toStdString(), c.face) << c.family << " " << c.points;
        EXPECT_DOUBLE_EQ(form.pointSizeF(), c.formPoints) << c.family << " " << c.points;
    }
}

// At 9, 12 and 16 points of a desktop face the form grows with the font, its dialog units from it,
// and every text fits its control; without a face of the desktop it is as it always was.
TEST(FormFont, TheFormGrowsWithTheDesktopFontAndNothingClips) {
    const QFont before = QApplication::font();
    struct Case {
        const char* family;
        int points;
    };
    // Holds the size of the last form in a desktop face and stays invalid until there is one. The
    // "Sans Serif" form is left out, so growth is compared only among the three DejaVu sizes.
    QSize previous;
    for (const Case& c :
         {Case{"Sans Serif", 9}, Case{"DejaVu Sans", 9}, Case{"DejaVu Sans", 12}, Case{"DejaVu Sans", 16}}) {
        // Set before the view is built, because the form's font and size are read right after
        // construction.
        QApplication::setFont(QFont(QString::fromLatin1(c.family), c.points));
        CMarkReckonView view;
        QWidget* surface = view.widget();
        const bool ownFace = std::string(c.family) == "Sans Serif";
        EXPECT_EQ(surface->font().family().toStdString(), ownFace ? "Liberation Sans" : c.family);
        EXPECT_EQ(surface->font().pointSize(), ownFace ? 9 : c.points);
        // The form measures 475 by 250 dialog units, a quarter of the base width and an eighth of
        // the base height each; the added 2 and 4 round to the nearest pixel. With base units of 7
        // by 15 that makes 831 by 469 pixels.
        const QSize units = CWndHost::DialogBaseUnits(surface->font());
        if (ownFace) {
            // Laid out in this font: not one unit wider than it gives.
            EXPECT_EQ(surface->size(), QSize((475 * units.width() + 2) / 4, (250 * units.height() + 4) / 8));
        } else {
            // In a desktop face the width may exceed what the units give, as its texts can need
            // more room, while the height has to match exactly.
            EXPECT_GE(surface->width(), (475 * units.width() + 2) / 4) << c.points;
            EXPECT_EQ(surface->height(), (250 * units.height() + 4) / 8) << c.points;
            if (previous.isValid()) {
                EXPECT_GT(surface->width(), previous.width()) << c.points;
                EXPECT_GT(surface->height(), previous.height()) << c.points;
            }
            previous = surface->size();
        }
        for (QWidget* w : view.Controls()) {
            const QFontMetrics fm(w->font());
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
                // Wraps the text at the label's width with practically unlimited height, so the
                // result is the height the text really needs.
                const QRect fits =
                    fm.boundingRect(QRect(0, 0, w->width(), 1 << 20), Qt::TextWordWrap, label->text());
                EXPECT_LE(fits.height(), w->height()) << label->text().toStdString() << " at " << c.points;
                // A label lower than two lines has no room to wrap, so its text must also fit the
                // width in a single line.
                if (w->height() < 2 * fm.lineSpacing()) {
                    EXPECT_LE(fm.horizontalAdvance(label->text()), w->width())
                        << label->text().toStdString() << " at " << c.points;
                }
            } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
                // The size hint includes the box and its gap as well as the text, so measuring the
                // text alone would not be enough here.
                EXPECT_LE(box->sizeHint().width(), w->width()) << c.points;
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                EXPECT_LE(fm.horizontalAdvance(button->text()), w->width()) << c.points;
            }
        }
    }
    QApplication::setFont(before);
}
} // namespace
