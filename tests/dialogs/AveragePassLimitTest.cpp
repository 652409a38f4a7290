// Pass limit from the average: the arithmetic at its rounding boundaries, and the calculator's button.
#include "grademath/AveragePassLimit.h"
#include "base/Text.h"
#include "dialogs/AverageDlg.h"
#include "dialogs/GradeCalcDlg.h"
#include "dialogs/GradesResource.h"
#include "tests/support/Win1252Bytes.h"

#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/Scripted.h"

namespace {
struct ParseCase {
    const char* text;
    // The average in tenths of a point, which keeps the arithmetic in whole numbers: "230,4" is
    // 2304. nullopt means that the text must be refused.
    std::optional<int> tenths;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

class ParseAverage : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAverage, CommaOrPointAndAtMostOneDecimal) {
    EXPECT_EQ(ParseAverageTenths(W(GetParam().text)), GetParam().tenths) << '"' << GetParam().text << '"';
}

// The upper limit is inclusive: 32000 gives 320000, and one tenth more is refused. The
// twenty-digit text must be refused too and not wrap into a valid number. A separator needs digits
// on both sides, and blanks are accepted around the number but not inside it.
INSTANTIATE_TEST_SUITE_P(
    AverageTexts, ParseAverage,
    ::testing::Values(ParseCase{"230,4", 2304}, ParseCase{"230.4", 2304}, ParseCase{" 230 ", 2300},
                      ParseCase{"0", 0}, ParseCase{"0,0", 0}, ParseCase{"007,5", 75},
                      ParseCase{"32000", 320000}, ParseCase{"32000,1", std::nullopt},
                      ParseCase{"99999", std::nullopt}, ParseCase{"12345678901234567890", std::nullopt},
                      ParseCase{"230,45", std::nullopt}, ParseCase{"230,", std::nullopt},
                      ParseCase{",5", std::nullopt}, ParseCase{"-1", std::nullopt},
                      ParseCase{"+1", std::nullopt}, ParseCase{"1 000", std::nullopt},
                      ParseCase{"2,3,4", std::nullopt}, ParseCase{"", std::nullopt},
                      ParseCase{"zwei", std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& c) { return "Text" + CaseNamePart(c.param.text); });

struct LimitCase {
    int scored;
    int tenths;
    // limit60 is 60 % of the scored questions, limitAverage is the average less 22 %, both rounded
    // up; passLimit is the lower of the two.
    int limit60, limitAverage, passLimit;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << "S=" << c.scored << " avg=" << AverageText(c.tenths);
}

class AverageLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AverageLimit, SmallestWholeNumberAtLeast78PercentAndTheLowerLimit) {
    const LimitCase& c = GetParam();
    // For 320 questions and 2304 tenths, 0.78 * 230.4 is 179.712, raised to 180. 60 % of 320 is
    // 192, so the pass limit is 180.
    AveragePassLimit r = ComputeAveragePassLimit(c.scored, c.tenths);
    EXPECT_EQ(r.nLimit60, c.limit60);
    EXPECT_EQ(r.nLimitAverage, c.limitAverage);
    EXPECT_EQ(r.nPassLimit, c.passLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, AverageLimit,
    ::testing::Values(LimitCase{320, 2304, 192, 180, 180}, // 179.712
                      LimitCase{320, 2300, 192, 180, 180}, // 179.4
                      LimitCase{320, 2000, 192, 156, 156}, // exactly 156: not raised
                      LimitCase{320, 2001, 192, 157, 157}, // 156.078, just above a whole number
                      LimitCase{320, 2500, 192, 195, 192}, // exactly 195; the 60 % limit is lower
                      LimitCase{320, 2462, 192, 193, 192}, // 192.036
                      LimitCase{320, 2461, 192, 192, 192}, // 191.958
                      LimitCase{320, 0, 192, 0, 0}, LimitCase{0, 0, 0, 0, 0},
                      LimitCase{100, 1200, 60, 94, 60}, // average above the scored questions
                      LimitCase{32000, 320000, 19200, 24960, 19200}, LimitCase{7, 1, 5, 1, 1}),
    [](const ::testing::TestParamInfo<LimitCase>& c) {
        // The average goes into the name in tenths, because googletest allows no comma or point in
        // a test name.
        return "Scored" + std::to_string(c.param.scored) + "_Tenths" + std::to_string(c.param.tenths);
    }); // 0.078

TEST(AverageLimit, ArithmeticText) {
    AveragePassLimit r = ComputeAveragePassLimit(320, 2304);
    // The text is in the ANSI code page of the dialogs, where the dash is a single byte, so it is
    // converted before being compared with the UTF-8 literal.
    EXPECT_EQ(FromAnsi(AveragePassLimitText(2304, r)).toStdString(),
              "60 %: 192, Durchschnitt 230,4 – 22 %: 180 -> Bestehensgrenze 180");
    EXPECT_EQ(AverageText(0), "0,0");
}

// Types the average into the dialog the button opens and presses OK.
void AnswerAverage(const char* text, bool expectClosed = true) {
    // The hook has to be in place before the button is clicked, because that click does not return
    // until the average dialog has closed. An ASSERT inside the lambda leaves just the lambda and
    // not the test.
    PushModalHook([text, expectClosed](CDialog* d) {
        auto* dlg = dynamic_cast<CAverageDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        TypeInto(*dlg, IDC_AVERAGE, text);
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
        // Return presses OK. Whether the dialog is still visible afterwards tells if the text was
        // accepted; a refused text leaves it open.
        EXPECT_EQ(dlg->isVisible(), !expectClosed);
        // Without this the modal loop of a dialog that stayed open would never end and the test
        // would hang.
        if (dlg->isVisible())
            dlg->ClickButton(IDCANCEL);
    });
}

TEST(GradeCalcDlg, LimitFromAverageSetsTheLowerLimitAndReportsTheArithmetic) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    // Queued before the dialog runs, since the result box appears inside the click on the average
    // button.
    Scripted::ExpectBox(IDOK);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        AnswerAverage("230,4");
        d.ClickButton(IDC_PASSLIMIT_AVERAGE);
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "180");
        // The rows follow the new limit: d = 140, 180 + 105 = 285, 0.9 * 180 = 162.
        EXPECT_EQ(FieldText(d, IDC_GRADE1_FROM), "285");
        EXPECT_EQ(FieldText(d, IDC_GRADE4_FROM), "180");
        EXPECT_EQ(FieldText(d, IDC_GRADE5_FROM), "162");
        d.ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    const Scripted::Box& box = Scripted::Boxes()[0];
    EXPECT_EQ(box.caption, "Ergebnis");
    EXPECT_EQ(box.style, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(box.text, "60 %: 192, Durchschnitt 230,4 – 22 %: 180 -> Bestehensgrenze 180\n\n"
                        "Ergebnis:\t200 von 320 Punkten (62.50 %)\n\nNote:\tAUSREICHEND\n\n"
                        "Bei der Berechnung wurde der Nachteilsausgleich\nnicht berücksichtigt. "
                        "Alle Angaben ohne Gewähr!");
}

TEST(GradeCalcDlg, LimitFromAverageUsesTheScoredQuestionsJustTyped) {
    CGradeCalcDlg dlg(nullptr, 150, 320, 192);
    Scripted::ExpectBox(IDOK);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        // The new number is typed but not yet computed when the average button is clicked. A
        // result based on the old 320 questions would give min(192, 195) = 192 instead of 150.
        TypeInto(d, IDC_SCORED, "250");
        AnswerAverage("250.0"); // 195 exactly; 60 % of 250 is 150
        d.ClickButton(IDC_PASSLIMIT_AVERAGE);
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "150");
        d.ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    // Cuts the text at its first line break, which leaves the line with the arithmetic.
    EXPECT_EQ(Scripted::Boxes()[0].text.substr(0, Scripted::Boxes()[0].text.find('\n')),
              "60 %: 150, Durchschnitt 250,0 – 22 %: 195 -> Bestehensgrenze 150");
}

TEST(GradeCalcDlg, AverageAboveTheScoredQuestionsIsComputedAndFlagged) {
    CGradeCalcDlg dlg(nullptr, 50, 100, 60);
    Scripted::ExpectBox(IDOK);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        // 78 % of 120 is 93.6, raised to 94, so the 60 % limit of 60 applies. An average above the
        // 100 scored questions is not refused; the box just carries an extra remark.
        AnswerAverage("120");
        d.ClickButton(IDC_PASSLIMIT_AVERAGE);
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "60");
        d.ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_NE(Scripted::Boxes()[0].text.find("Der Durchschnitt liegt über der Zahl der gewerteten Aufgaben"),
              std::string::npos);
}

TEST(GradeCalcDlg, BadAverageIsRefusedAndCancelLeavesTheLimit) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    // The one box is the error about the typed text. Cancelling afterwards must not produce a
    // result box, which the count below confirms.
    Scripted::ExpectBox(IDOK); // the refusal
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        AnswerAverage("230,45", false); // stays open, then cancelled
        d.ClickButton(IDC_PASSLIMIT_AVERAGE);
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "192");
        // An empty row shows that no computation ran, which the unchanged limit alone would not
        // prove.
        EXPECT_EQ(FieldText(d, IDC_GRADE1_FROM), ""); // nothing computed
        d.ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].caption, "Fehler");
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONSTOP | MB_OK);
    EXPECT_EQ(Scripted::Boxes()[0].text, "Bitte gib den Durchschnitt in Punkten ein, mit höchstens einer "
                                         "Nachkommastelle (z.B. 230,4), zwischen 0 und 32000.");
}
} // namespace
