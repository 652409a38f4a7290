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
    std::optional<int> hundredths;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

class ParseAverage : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAverage, CommaOrPointAndAtMostTwoDecimals) {
    EXPECT_EQ(ParseAverageHundredths(W(GetParam().text)), GetParam().hundredths)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    AverageTexts, ParseAverage,
    ::testing::Values(
        ParseCase{"230,4", 23040}, ParseCase{"230.4", 23040}, ParseCase{"230,45", 23045},
        ParseCase{"230.45", 23045}, ParseCase{"230,05", 23005}, ParseCase{" 230 ", 23000}, ParseCase{"0", 0},
        ParseCase{"0,00", 0}, ParseCase{"007,5", 750}, ParseCase{"32000", 3200000},
        ParseCase{"32000,00", 3200000}, ParseCase{"32000,01", std::nullopt}, ParseCase{"99999", std::nullopt},
        ParseCase{"12345678901234567890", std::nullopt}, ParseCase{"230,456", std::nullopt},
        ParseCase{"230,", std::nullopt}, ParseCase{",5", std::nullopt}, ParseCase{"-1", std::nullopt},
        ParseCase{"+1", std::nullopt}, ParseCase{"1 000", std::nullopt}, ParseCase{"2,3,4", std::nullopt},
        ParseCase{"230,4a", std::nullopt}, ParseCase{"", std::nullopt}, ParseCase{"zwei", std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& c) { return "Text" + CaseNamePart(c.param.text); });

struct LimitCase {
    int scored;
    int hundredths;
    int limit60, limitAverage, passLimit;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << "S=" << c.scored << " avg=" << AverageText(c.hundredths);
}

class AverageLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AverageLimit, SmallestWholeNumberAtLeast78PercentAndTheLowerLimit) {
    const LimitCase& c = GetParam();
    AveragePassLimit r = ComputeAveragePassLimit(c.scored, c.hundredths);
    EXPECT_EQ(r.nLimit60, c.limit60);
    EXPECT_EQ(r.nLimitAverage, c.limitAverage);
    EXPECT_EQ(r.nPassLimit, c.passLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, AverageLimit,
    ::testing::Values(LimitCase{320, 23040, 192, 180, 180}, // 179.712
                      LimitCase{320, 23000, 192, 180, 180}, // 179.4
                      LimitCase{320, 20000, 192, 156, 156}, // exactly 156: not raised
                      LimitCase{320, 20001, 192, 157, 157}, // 156.0078, a hundredth above a whole number
                      LimitCase{320, 23077, 192, 181, 181}, // 180.0006
                      LimitCase{320, 23076, 192, 180, 180}, // 179.9928
                      LimitCase{320, 25000, 192, 195, 192}, // exactly 195; the 60 % limit is lower
                      LimitCase{320, 24615, 192, 192, 192}, // 191.997
                      LimitCase{320, 0, 192, 0, 0}, LimitCase{0, 0, 0, 0, 0},
                      LimitCase{32000, 3200000, 19200, 24960, 19200}, LimitCase{7, 1, 5, 1, 1}), // 0.0078
    [](const ::testing::TestParamInfo<LimitCase>& c) {
        return "Scored" + std::to_string(c.param.scored) + "_Hundredths" + std::to_string(c.param.hundredths);
    });

TEST(AverageLimit, ArithmeticTextHasOneDecimalSeparator) {
    AveragePassLimit r = ComputeAveragePassLimit(320, 23045);
    EXPECT_EQ(FromAnsi(AveragePassLimitText(23045, r)).toStdString(),
              "60 %: 192, Durchschnitt 230.45 – 22 %: 180 -> Bestehensgrenze 180");
    EXPECT_EQ(AverageText(0), "0.00");
    EXPECT_EQ(AverageText(23005), "230.05");
}

// An average that is a number but cannot be the published one.
TEST(AverageLimit, ZeroAndAboveTheScoredQuestionsAreRefused) {
    EXPECT_NE(AverageRefusal(320, 0), "");
    EXPECT_NE(AverageRefusal(320, 32001), "");
    EXPECT_EQ(AverageRefusal(320, 32000), "");
    EXPECT_EQ(AverageRefusal(320, 1), "");
    EXPECT_NE(AverageRefusal(0, 100), "");
}

// Types the average into the dialog the button opens and presses OK.
void AnswerAverage(const char* text, bool expectClosed = true) {
    PushModalHook([text, expectClosed](CDialog* d) {
        auto* dlg = dynamic_cast<CAverageDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        TypeInto(*dlg, IDC_AVERAGE, text);
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dlg->isVisible(), !expectClosed);
        if (dlg->isVisible())
            dlg->ClickButton(IDCANCEL);
    });
}

TEST(GradeCalcDlg, LimitFromAverageSetsTheLowerLimitAndReportsTheArithmetic) {
    struct Case {
        const char* typed;
        const char* limit;
        const char* line;
    };
    const Case cases[] = {
        {"230,4", "180", "60 %: 192, Durchschnitt 230.40 – 22 %: 180 -> Bestehensgrenze 180"},
        {"230,77", "181", "60 %: 192, Durchschnitt 230.77 – 22 %: 181 -> Bestehensgrenze 181"}, // 180.0006
        {"230.76", "180", "60 %: 192, Durchschnitt 230.76 – 22 %: 180 -> Bestehensgrenze 180"}, // 179.9928
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CGradeCalcDlg dlg(nullptr, 200, 320, 192);
        Scripted::ExpectBox(IDOK);
        RunModal<CGradeCalcDlg>(dlg, [&](CGradeCalcDlg& d) {
            AnswerAverage(c.typed);
            d.ClickButton(IDC_PASSLIMIT_AVERAGE);
            EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), c.limit);
            d.ClickButton(IDCANCEL);
        });
        const std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.substr(0, boxes[0].text.find('\n')), c.line);
    }
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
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
    // One decimal separator in the box: the point of the percentage.
    EXPECT_EQ(box.text, "60 %: 192, Durchschnitt 230.40 – 22 %: 180 -> Bestehensgrenze 180\n\n"
                        "Ergebnis:\t200 von 320 Punkten (62.50 %)\n\nNote:\tAUSREICHEND\n\n"
                        "Bei der Berechnung wurde der Nachteilsausgleich\nnicht berücksichtigt. "
                        "Alle Angaben ohne Gewähr!");
    EXPECT_EQ(box.text.find(','), box.text.find(", Durchschnitt")) << "no decimal comma";
}

TEST(GradeCalcDlg, LimitFromAverageUsesTheScoredQuestionsJustTyped) {
    CGradeCalcDlg dlg(nullptr, 150, 320, 192);
    Scripted::ExpectBox(IDOK);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        TypeInto(d, IDC_SCORED, "250");
        AnswerAverage("250.0"); // 195 exactly; 60 % of 250 is 150
        d.ClickButton(IDC_PASSLIMIT_AVERAGE);
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "150");
        d.ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].text.substr(0, Scripted::Boxes()[0].text.find('\n')),
              "60 %: 150, Durchschnitt 250.00 – 22 %: 195 -> Bestehensgrenze 150");
}

// Not a number of points with two decimals, 0 (a limit of 0 would pass everyone: 200 of 320 "GUT"),
// or above the scored questions: refused with a message, the dialog stays open, the limit stays.
TEST(GradeCalcDlg, AnAverageThatCannotBeThePublishedOneIsRefused) {
    struct Case {
        const char* typed;
        const char* said;
    };
    const Case cases[] = {
        {"230,456",
         "Bitte gib den Durchschnitt in Punkten ein, mit höchstens zwei Nachkommastellen nach Punkt "
         "oder Komma (z.B. 230.45), zwischen 0 und 32000."},
        {"0",
         "Ein Durchschnitt von 0 Punkten kann nicht der veröffentlichte sein; die Bestehensgrenze wäre 0.\n"
         "Bitte gib den Durchschnitt in Punkten ein."},
        {"0,00", "Ein Durchschnitt von 0 Punkten"},
        {"320,01", "Der Durchschnitt (320.01) liegt über der Zahl der gewerteten Aufgaben (320); bitte prüfe "
                   "deine Eingabe."},
        {"1200", "Der Durchschnitt (1200.00) liegt über der Zahl der gewerteten Aufgaben (320)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CGradeCalcDlg dlg(nullptr, 200, 320, 192);
        Scripted::ExpectBox(IDOK); // the refusal
        RunModal<CGradeCalcDlg>(dlg, [&](CGradeCalcDlg& d) {
            AnswerAverage(c.typed, false); // stays open, then cancelled
            d.ClickButton(IDC_PASSLIMIT_AVERAGE);
            EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "192");
            EXPECT_EQ(FieldText(d, IDC_GRADE1_FROM), ""); // nothing computed
            d.ClickButton(IDCANCEL);
        });
        const std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Fehler");
        EXPECT_EQ(boxes[0].style, MB_ICONSTOP | MB_OK);
        EXPECT_EQ(boxes[0].text.rfind(c.said, 0), 0u) << boxes[0].text;
    }
}
} // namespace
