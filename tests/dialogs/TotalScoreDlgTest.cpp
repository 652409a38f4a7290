// The total score calculator, driven live, and what the form view takes over after it.
#include "dialogs/TotalScoreDlg.h"
#include "dialogs/GradesResource.h"
#include "support/GermanLocale.h"

#include "support/DialogDriver.h"
#include "support/Scripted.h"

#include <array>
#include <clocale>

namespace {
// The same index in these three arrays names the same row of the dialog; Row relies on that.
const int kCorrect[4] = {IDC_CORRECT1, IDC_CORRECT2, IDC_CORRECT3, IDC_CORRECT4};
const int kQuestions[4] = {IDC_QUESTIONS1, IDC_QUESTIONS2, IDC_QUESTIONS3, IDC_QUESTIONS4};
const int kPercent[4] = {IDC_PERCENT1, IDC_PERCENT2, IDC_PERCENT3, IDC_PERCENT4};

// The view's remembered values, as the view holds them.
struct ViewState {
    // Four slots used as a ring. nEvalCount goes on counting past four, so with five evaluations
    // the fifth sits in slot 0.
    int anCorrect[4] = {0, 0, 0, 0};
    int anQuestions[4] = {0, 0, 0, 0};
    int nEvalCount = 0;
    int nPoints = 0;
    // Start values of a view without results: 320 questions and 60 percent of them as the pass
    // limit. Reset brings these back.
    int nScored = 320;
    int nPassLimit = 192;

    // The view's OnTotalScore: run the dialog, then take the totals over whatever closed it.
    int Run(const std::function<void(CTotalScoreDlg&)>& drive) {
        // The dialog has to outlive the modal run, because TakeTotalScore reads the totals from
        // it. That call does not depend on result: closing with cancel hands the totals over as
        // well. Each drive function must close the dialog itself.
        CTotalScoreDlg dlg(nullptr, anCorrect, anQuestions);
        int result = RunModal<CTotalScoreDlg>(dlg, drive);
        TakeTotalScore(dlg, anCorrect, anQuestions, nEvalCount, nPoints, nScored, nPassLimit);
        return result;
    }
};

// Two filled slots, with the points, questions and pass limit of the second evaluation as the
// current ones: 60 percent of 158 is 94.8, rounded up to 95.
ViewState TwoEvaluations() {
    ViewState v;
    v.anCorrect[0] = 150;
    v.anQuestions[0] = 160;
    v.anCorrect[1] = 140;
    v.anQuestions[1] = 158;
    v.nEvalCount = 2;
    v.nPoints = 140;
    v.nScored = 158;
    v.nPassLimit = 95;
    return v;
}

// Correct, questions and percentage as the fields show them. An empty third text means that
// nothing has been computed since the dialog opened or was reset.
std::array<std::string, 3> Row(CTotalScoreDlg& d, int i) {
    return {FieldText(d, kCorrect[i]), FieldText(d, kQuestions[i]), FieldText(d, kPercent[i])};
}
std::array<std::string, 3> TotalRow(CTotalScoreDlg& d) {
    return {FieldText(d, IDC_CORRECT_TOTAL), FieldText(d, IDC_QUESTIONS_TOTAL),
            FieldText(d, IDC_PERCENT_TOTAL)};
}
using R = std::array<std::string, 3>;

TEST(TotalScore, TwoEvaluationsAddUpAndHandTheTotalsToTheGradeCalculator) {
    ViewState v = TwoEvaluations();
    int result = v.Run([](CTotalScoreDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Gesamtergebnis berechnen");
        EXPECT_EQ(Row(d, 0), (R{"150", "160", ""}));
        EXPECT_EQ(Row(d, 1), (R{"140", "158", ""}));
        EXPECT_EQ(Row(d, 2), (R{"0", "0", ""}));
        EXPECT_EQ(Row(d, 3), (R{"0", "0", ""}));
        EXPECT_EQ(TotalRow(d), (R{"0", "0", ""}));
        // Until this click the percentages are blank and the totals 0, although the rows are
        // already filled from the view.
        d.ClickButton(IDC_CALCULATE_TOTAL);
        EXPECT_EQ(Row(d, 0), (R{"150", "160", "93.75"}));
        EXPECT_EQ(Row(d, 1), (R{"140", "158", "88.61"}));
        // Rows with 0 questions give 0.00 rather than a division by zero.
        EXPECT_EQ(Row(d, 2), (R{"0", "0", "0.00"}));
        EXPECT_EQ(Row(d, 3), (R{"0", "0", "0.00"}));
        // The total percentage comes from the sums, 290 / 318 = 91.19; the mean of the two row
        // percentages would be 91.18.
        EXPECT_EQ(TotalRow(d), (R{"290", "318", "91.19"}));
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(v.nPoints, 290);
    EXPECT_EQ(v.nScored, 318);
    // 60 percent of 318 is 190.8, rounded up.
    EXPECT_EQ(v.nPassLimit, 191);
    // The remembered results stay as they were.
    EXPECT_EQ(v.anCorrect[0], 150);
    EXPECT_EQ(v.anQuestions[1], 158);
    EXPECT_EQ(v.nEvalCount, 2);
    EXPECT_TRUE(Scripted::Boxes().empty());
}

// Every way of closing ends with cancel and hands over the totals of the last "Berechnen" —
// 0, 0 and pass limit 0 when nothing was computed.
TEST(TotalScore, EveryWayOfClosingHandsOverTheLastTotals) {
    const struct {
        const char* name;
        bool calculate;
        std::function<void(CTotalScoreDlg&)> close;
        int points, scored, passLimit;
    } cases[] = {
        {"Abbrechen", false, [](CTotalScoreDlg& d) { d.ClickButton(IDCANCEL); }, 0, 0, 0},
        {"Escape", false, [](CTotalScoreDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0, 0, 0},
        {"close box", false, [](CTotalScoreDlg& d) { d.close(); }, 0, 0, 0},
        {"Abbrechen", true, [](CTotalScoreDlg& d) { d.ClickButton(IDCANCEL); }, 290, 318, 191},
        {"Escape", true, [](CTotalScoreDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 290, 318, 191},
        {"close box", true, [](CTotalScoreDlg& d) { d.close(); }, 290, 318, 191},
    };
    for (const auto& c : cases) {
        // The view starts with 140, 158 and 95, so the zeros expected without "Berechnen" show
        // that closing replaces these values even when nothing was computed.
        ViewState v = TwoEvaluations();
        int result = v.Run([&](CTotalScoreDlg& d) {
            if (c.calculate)
                d.ClickButton(IDC_CALCULATE_TOTAL);
            // Fields edited after "Berechnen" do not count.
            TypeInto(d, IDC_CORRECT1, "10");
            c.close(d);
        });
        // Checked in every pass because the three ways of closing must not differ for the caller.
        EXPECT_EQ(result, IDCANCEL) << c.name;
        EXPECT_EQ(v.nPoints, c.points) << c.name << " calculate=" << c.calculate;
        EXPECT_EQ(v.nScored, c.scored) << c.name << " calculate=" << c.calculate;
        EXPECT_EQ(v.nPassLimit, c.passLimit) << c.name << " calculate=" << c.calculate;
        EXPECT_EQ(v.anCorrect[0], 150) << c.name;
    }
}

TEST(TotalScore, ResetRestoresTheStartValuesAndClearsTheRing) {
    ViewState v = TwoEvaluations();
    v.Run([](CTotalScoreDlg& d) {
        d.ClickButton(IDC_CALCULATE_TOTAL);
        // Clears the rows and the totals on screen at once; the view's own values change only
        // after the dialog has closed.
        d.ClickButton(IDC_RESET);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Row(d, i), (R{"0", "0", ""})) << "row " << i + 1;
        EXPECT_EQ(TotalRow(d), (R{"0", "0", ""}));
        EXPECT_TRUE(d.m_bReset);
        // New rows and "Berechnen" after the reset do not undo it.
        TypeInto(d, IDC_CORRECT1, "50");
        TypeInto(d, IDC_QUESTIONS1, "60");
        d.ClickButton(IDC_CALCULATE_TOTAL);
        EXPECT_EQ(TotalRow(d), (R{"50", "60", "83.33"}));
        EXPECT_TRUE(d.m_bReset);
        d.ClickButton(IDCANCEL);
    });
    // The reset wins over the later calculation: the view gets its start values 0, 320 and 192,
    // not 50 and 60, and both the slots and the evaluation count are cleared.
    EXPECT_EQ(v.nPoints, 0);
    EXPECT_EQ(v.nScored, 320);
    EXPECT_EQ(v.nPassLimit, 192);
    EXPECT_EQ(v.nEvalCount, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v.anCorrect[i], 0) << i;
        EXPECT_EQ(v.anQuestions[i], 0) << i;
    }
    // The next run shows the cleared slots.
    v.Run([](CTotalScoreDlg& d) {
        EXPECT_EQ(Row(d, 0), (R{"0", "0", ""}));
        // The flag belongs to one dialog object, so an earlier reset does not reach the next run.
        EXPECT_FALSE(d.m_bReset);
        d.ClickButton(IDCANCEL);
    });
}

TEST(TotalScore, RowOneIsSlotZeroNotTheOldestResult) {
    // After five evaluations the fifth has replaced slot 0; the second is the oldest left.
    ViewState v;
    const int correct[4] = {55, 20, 30, 40}, questions[4] = {60, 21, 31, 41};
    for (int i = 0; i < 4; ++i) {
        v.anCorrect[i] = correct[i];
        v.anQuestions[i] = questions[i];
    }
    // More evaluations than slots: the rows must still follow the slot index and not be sorted by
    // age.
    v.nEvalCount = 5;
    v.Run([](CTotalScoreDlg& d) {
        EXPECT_EQ(Row(d, 0), (R{"55", "60", ""}));
        EXPECT_EQ(Row(d, 1), (R{"20", "21", ""}));
        EXPECT_EQ(Row(d, 3), (R{"40", "41", ""}));
        d.ClickButton(IDC_CALCULATE_TOTAL);
        // 55 + 20 + 30 + 40 = 145 and 60 + 21 + 31 + 41 = 153. All four slots count towards the
        // total.
        EXPECT_EQ(TotalRow(d), (R{"145", "153", "94.77"}));
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(v.nEvalCount, 5);
    EXPECT_EQ(v.nPassLimit, 92); // 91.8 rounded up
}

TEST(TotalScore, EditedRowsAreNotWrittenBack) {
    ViewState v = TwoEvaluations();
    v.Run([](CTotalScoreDlg& d) {
        TypeInto(d, IDC_CORRECT1, "1");
        TypeInto(d, IDC_QUESTIONS2, "2");
        d.ClickButton(IDC_CALCULATE_TOTAL);
        d.ClickButton(IDCANCEL);
    });
    // The edited values do count in the totals: 1 + 140 = 141 points and 160 + 2 = 162 questions.
    EXPECT_EQ(v.nPoints, 141);
    EXPECT_EQ(v.nScored, 162);
    // The second dialog is filled from the view's slots again, which shows that the edits stayed
    // in the first one.
    v.Run([](CTotalScoreDlg& d) {
        EXPECT_EQ(Row(d, 0), (R{"150", "160", ""}));
        EXPECT_EQ(Row(d, 1), (R{"140", "158", ""}));
        d.ClickButton(IDCANCEL);
    });
}

TEST(TotalScore, EnterComputesAndMoreCorrectThanQuestionsIsAccepted) {
    ViewState v;
    v.Run([](CTotalScoreDlg& d) {
        TypeInto(d, IDC_CORRECT1, "170");
        TypeInto(d, IDC_QUESTIONS1, "160");
        // Return in a field has to act like "Berechnen" and leave the dialog open, hence the check
        // that it is still visible.
        QTest::keyClick(d.GetDlgItem(IDC_QUESTIONS1), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        // 170 / 160 is 106.25 percent; the value is neither capped at 100 nor refused.
        EXPECT_EQ(Row(d, 0), (R{"170", "160", "106.25"}));
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(v.nPoints, 170);
    EXPECT_EQ(v.nPassLimit, 96);
}

TEST(TotalScore, FieldStyles) {
    ViewState v;
    v.Run([](CTotalScoreDlg& d) {
        for (int i = 0; i < 4; ++i) {
            auto* c = qobject_cast<CEdit*>(d.GetDlgItem(kCorrect[i]));
            auto* q = qobject_cast<CEdit*>(d.GetDlgItem(kQuestions[i]));
            auto* p = qobject_cast<CEdit*>(d.GetDlgItem(kPercent[i]));
            // Only the fields for correct answers are limited to digits. The question fields
            // accept other characters, which lets the next test type "abc" and "-5" there.
            EXPECT_TRUE(c->GetStyle() & ES_NUMBER);
            EXPECT_FALSE(q->GetStyle() & ES_NUMBER);
            EXPECT_TRUE(p->isReadOnly());
        }
        for (int id : {IDC_CORRECT_TOTAL, IDC_QUESTIONS_TOTAL, IDC_PERCENT_TOTAL})
            EXPECT_TRUE(EditOf(d, id)->isReadOnly()) << id;
        // Without an OK button there is no other result than cancel, so callers cannot tell from
        // it whether totals were computed.
        EXPECT_EQ(d.GetDlgItem(IDOK), nullptr);
        d.ClickButton(IDCANCEL);
    });
}

// A failed field shows the framework's message and "Berechnen" goes on with the members as they
// stand: earlier fields read, an out-of-range number taken in, later fields unchanged.
TEST(TotalScore, FailedFieldShowsMessageAndCalculationGoesOn) {
    // Fields are read in the order questions 1, questions 2, correct 1, and reading stops at the
    // first failure. "abc" leaves 158 in place, so the total is 200 + 158 = 358. 20000 and -5 are
    // taken in despite the message, giving 20200 and 195. A row with negative questions shows
    // 0.00, while the total is still computed: 290 / 195 = 148.72.
    const struct {
        const char* what;
        const char* questions2;
        R row1, row2, total;
    } cases[] = {
        {"not a number", "abc", {"150", "200", "75.00"}, {"140", "158", "88.61"}, {"290", "358", "81.01"}},
        {"out of range",
         "20000",
         {"150", "200", "75.00"},
         {"140", "20000", "0.70"},
         {"290", "20200", "1.44"}},
        {"negative", "-5", {"150", "200", "75.00"}, {"140", "-5", "0.00"}, {"290", "195", "148.72"}},
    };
    for (const auto& c : cases) {
        // The recorded boxes are read below without being taken out, so each pass has to start
        // empty for the count of one to hold.
        Scripted::Reset();
        Scripted::ExpectBox(IDOK);
        ViewState v = TwoEvaluations();
        v.Run([&](CTotalScoreDlg& d) {
            TypeInto(d, IDC_QUESTIONS1, "200");
            TypeInto(d, IDC_QUESTIONS2, c.questions2);
            TypeInto(d, IDC_CORRECT1, "100"); // after the failing field: not read
            d.ClickButton(IDC_CALCULATE_TOTAL);
            // The fields are rewritten from the members: row 1 shows 150 again, not the typed 100.
            EXPECT_EQ(Row(d, 0), c.row1) << c.what;
            EXPECT_EQ(Row(d, 1), c.row2) << c.what;
            EXPECT_EQ(TotalRow(d), c.total) << c.what;
            d.ClickButton(IDCANCEL);
        });
        ASSERT_EQ(Scripted::Boxes().size(), 1u) << c.what;
        EXPECT_NE(Scripted::Boxes()[0].text.find("Zahl"), std::string::npos) << Scripted::Boxes()[0].text;
        Scripted::VerifyAllUsed();
    }
}

TEST(TotalScore, HugeRowsSaturateInsteadOfWrapping) {
    Scripted::ExpectBox(IDOK);
    ViewState v;
    // The sum of 4000000000 does not fit into an int and has to stop at 2147483647; wrapped to 32
    // bits it would be negative.
    v.anQuestions[0] = 2000000000;
    v.anQuestions[1] = 2000000000;
    v.Run([](CTotalScoreDlg& d) {
        d.ClickButton(IDC_CALCULATE_TOTAL);
        EXPECT_EQ(FieldText(d, IDC_QUESTIONS_TOTAL), "2147483647");
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(v.nScored, 2147483647);
    // 60 percent of the largest int still fits, but an int multiplication before the division
    // would overflow.
    EXPECT_GT(v.nPassLimit, 0);
}

TEST(TotalScore, PercentagesKeepAPointUnderAGermanLocale) {
    // Copied into a string because the next setlocale call may overwrite the returned buffer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* german = GermanLocaleName();
    if (!std::setlocale(LC_ALL, german))
        FAIL() << german << " is missing; ./test.sh generates it";
    ViewState v = TwoEvaluations();
    v.Run([](CTotalScoreDlg& d) {
        d.ClickButton(IDC_CALCULATE_TOTAL);
        // Formatting that followed the locale would give "88,61" here.
        EXPECT_EQ(FieldText(d, IDC_PERCENT2), "88.61");
        EXPECT_EQ(FieldText(d, IDC_PERCENT_TOTAL), "91.19");
        d.ClickButton(IDCANCEL);
    });
    // The locale is shared by the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, previous.c_str());
}
} // namespace
