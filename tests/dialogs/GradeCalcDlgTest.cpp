// The grade calculator and the past exams dialog, driven live.
#include "dialogs/GradeCalcDlg.h"
#include "dialogs/GradesResource.h"
#include "dialogs/PastExamsDlg.h"
#include "grademath/GradeMath.h"
#include "tests/support/Win1252Bytes.h"

#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/Scripted.h"

#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>
#include <array>

namespace {
// Lower and upper field alternate from grade 1 to grade 5, so grade g sits at 2 * (g - 1) and the
// entry after it. The expected rows in the tables below use the same order.
const int kRowFields[10] = {IDC_GRADE1_FROM, IDC_GRADE1_TO, IDC_GRADE2_FROM, IDC_GRADE2_TO,
                            IDC_GRADE3_FROM, IDC_GRADE3_TO, IDC_GRADE4_FROM, IDC_GRADE4_TO,
                            IDC_GRADE5_FROM, IDC_GRADE5_TO};

std::array<std::string, 10> Rows(CGradeCalcDlg& d) {
    std::array<std::string, 10> r;
    for (int i = 0; i < 10; ++i)
        r[i] = FieldText(d, kRowFields[i]);
    return r;
}

using RowTexts = std::array<std::string, 10>;

// Returns what follows "Note:" and its tab, six characters in all, up to the end of that line. If
// the label is missing, the placeholder makes the comparison fail with a readable value.
std::string NoteLine(const std::string& boxText) {
    size_t at = boxText.find("Note:\t");
    if (at == std::string::npos)
        return "<no note>";
    return boxText.substr(at + 6, boxText.find('\n', at) - at - 6);
}

struct CalcCase {
    // Texts and not numbers, because they are typed into the fields as they stand; one case needs
    // its leading zeros.
    const char *scored, *passLimit, *points;
    RowTexts rows;
    const char* grade;
    const char* firstLine;
};

void PrintTo(const CalcCase& c, std::ostream* os) {
    *os << "S=" << c.scored << " P=" << c.passLimit << " X=" << c.points;
}

class GradeCalcCases : public ::testing::TestWithParam<CalcCase> {};

// Typed into the live dialog, "Berechnen" fills the rows and reports the grade.
TEST_P(GradeCalcCases, BerechnenShowsRowsAndGrade) {
    const CalcCase& c = GetParam();
    // Starts with 0 points, which none of the cases use, so a grade that ignored the typed points
    // would show up.
    CGradeCalcDlg dlg(nullptr, 0, 320, 192);
    Scripted::ExpectBox(IDOK);
    int result = RunModal<CGradeCalcDlg>(dlg, [&](CGradeCalcDlg& d) {
        TypeInto(d, IDC_SCORED, c.scored);
        TypeInto(d, IDC_PASSLIMIT, c.passLimit);
        TypeInto(d, IDC_POINTS, c.points);
        d.ClickButton(IDC_CALCULATE);
        // The click returns after the result box has been answered, so the rows are already filled
        // here.
        EXPECT_EQ(Rows(d), c.rows);
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    const Scripted::Box& box = Scripted::Boxes()[0];
    EXPECT_EQ(box.caption, "Ergebnis");
    EXPECT_EQ(box.style, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(NoteLine(box.text), c.grade);
    EXPECT_EQ(box.text.substr(0, box.text.find('\n')), c.firstLine);
}

// A quarter of the distance between pass limit and scored questions is one grade step. For 320 and
// 192 it is 32, which puts the lower ends at 192, 224, 256 and 288. Grade 5 starts at 90 % of the
// limit, 172.8 raised to 173. Each upper end is one below the next better grade. With 100 and 120
// the step is -5, and 110 points still reach grade 1 at 105.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, GradeCalcCases,
    ::testing::Values(CalcCase{"320",
                               "192",
                               "200",
                               {"288", "320", "256", "287", "224", "255", "192", "223", "173", "191"},
                               "AUSREICHEND",
                               "Ergebnis:\t200 von 320 Punkten (62.50 %)"},
                      CalcCase{"320",
                               "192",
                               "287",
                               {"288", "320", "256", "287", "224", "255", "192", "223", "173", "191"},
                               "GUT",
                               "Ergebnis:\t287 von 320 Punkten (89.69 %)"},
                      CalcCase{"320",
                               "192",
                               "288",
                               {"288", "320", "256", "287", "224", "255", "192", "223", "173", "191"},
                               "SEHR GUT",
                               "Ergebnis:\t288 von 320 Punkten (90.00 %)"},
                      CalcCase{"320",
                               "192",
                               "191",
                               {"288", "320", "256", "287", "224", "255", "192", "223", "173", "191"},
                               "MANGELHAFT",
                               "Ergebnis:\t191 von 320 Punkten (59.69 %)"},
                      CalcCase{"320",
                               "192",
                               "172",
                               {"288", "320", "256", "287", "224", "255", "192", "223", "173", "191"},
                               "UNGENÜGEND",
                               "Ergebnis:\t172 von 320 Punkten (53.75 %)"},
                      // S = P: grades 2 to 4 read P bis P - 1.
                      CalcCase{"150",
                               "150",
                               "150",
                               {"150", "150", "150", "149", "150", "149", "150", "149", "135", "149"},
                               "SEHR GUT",
                               "Ergebnis:\t150 von 150 Punkten (100.00 %)"},
                      CalcCase{"0",
                               "0",
                               "7",
                               {"0", "0", "0", "-1", "0", "-1", "0", "-1", "0", "-1"},
                               "SEHR GUT",
                               "Ergebnis:\t  7 von   0 Punkten ( 0.00 %)"},
                      // A pass limit above the scored questions is shown without complaint.
                      CalcCase{"100",
                               "120",
                               "110",
                               {"105", "100", "110", "104", "115", "109", "120", "114", "108", "119"},
                               "SEHR GUT",
                               "Ergebnis:\t110 von 100 Punkten (110.00 %)"},
                      // Whole values are not raised.
                      CalcCase{"324",
                               "192",
                               "291",
                               {"291", "324", "258", "290", "225", "257", "192", "224", "173", "191"},
                               "SEHR GUT",
                               "Ergebnis:\t291 von 324 Punkten (89.81 %)"},
                      CalcCase{"320",
                               "190",
                               "171",
                               {"288", "320", "255", "287", "223", "254", "190", "222", "171", "189"},
                               "MANGELHAFT",
                               "Ergebnis:\t171 von 320 Punkten (53.44 %)"},
                      // Leading zeros are normalised away by the write-back.
                      CalcCase{"0320",
                               "00192",
                               "0200",
                               {"288", "320", "256", "287", "224", "255", "192", "223", "173", "191"},
                               "AUSREICHEND",
                               "Ergebnis:\t200 von 320 Punkten (62.50 %)"}),
    [](const ::testing::TestParamInfo<CalcCase>& c) {
        return CaseName({c.param.scored, c.param.passLimit, c.param.points});
    });

TEST(GradeCalcDlg, OpensWithTheGivenValuesAndEmptyRows) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        EXPECT_EQ(FieldText(d, IDC_POINTS), "200");
        EXPECT_EQ(FieldText(d, IDC_SCORED), "320");
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "192");
        // Opening the dialog does not compute: the rows stay empty although all three values are
        // present.
        for (const std::string& row : Rows(d))
            EXPECT_EQ(row, "");
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(IDC_POINTS));
        EXPECT_EQ(d.windowTitle(), "Notenrechner");
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(dlg.m_strGrade, "");
}

TEST(GradeCalcDlg, WorkedExampleBoxTextExactly) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    Scripted::ExpectBox(IDOK);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        // Enter in a field presses the default button "Berechnen".
        QTest::keyClick(d.GetDlgItem(IDC_POINTS), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        d.ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(
        Scripted::Boxes()[0].text,
        "Ergebnis:\t200 von 320 Punkten (62.50 %)\n\nNote:\tAUSREICHEND\n\n"
        "Bei der Berechnung wurde der Nachteilsausgleich\nnicht berücksichtigt. Alle Angaben ohne Gewähr!");
    // The grade is kept in the dialog object and can still be read after the modal run has ended.
    EXPECT_EQ(dlg.m_strGrade, "AUSREICHEND");
}

TEST(GradeCalcDlg, PassLimit60SetsTheLimitAndRecomputesWithoutABox) {
    const struct {
        const char* scored;
        const char* passLimit;
        const char* grade4From;
    } cases[] = {{"319", "192", "192"}, {"320", "192", "192"}, {"5", "3", "3"}, {"0", "0", "0"}};
    for (const auto& c : cases) {
        CGradeCalcDlg dlg(nullptr, 100, 320, 17);
        RunModal<CGradeCalcDlg>(dlg, [&](CGradeCalcDlg& d) {
            TypeInto(d, IDC_SCORED, c.scored);
            d.ClickButton(IDC_PASSLIMIT_60);
            EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), c.passLimit) << "S=" << c.scored;
            EXPECT_EQ(FieldText(d, IDC_GRADE4_FROM), c.grade4From) << "S=" << c.scored;
            // The top row ends at the scored questions just typed, which shows that the button
            // also read the field and recomputed the rows.
            EXPECT_EQ(FieldText(d, IDC_GRADE1_TO), c.scored) << "S=" << c.scored;
            d.ClickButton(IDCANCEL);
        });
    }
    EXPECT_TRUE(Scripted::Boxes().empty());
}

QToolButton* Arrow(CGradeCalcDlg& d, int spinId, Qt::ArrowType type) {
    // The up-down control is made of tool buttons, told apart by their arrow type. If none fits,
    // the failure is recorded and null is returned, so most callers ASSERT on the result before
    // clicking.
    for (QToolButton* b : d.GetDlgItem(spinId)->findChildren<QToolButton*>())
        if (b->arrowType() == type)
            return b;
    ADD_FAILURE() << "no arrow on " << spinId;
    return nullptr;
}

// Each step recomputes at once; the end of the step does not compute again.
TEST(GradeCalcDlg, UpDownStepsRecomputeAndEndOfScrollDoesNot) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        QToolButton* up = Arrow(d, IDC_SCORED_SPIN, Qt::UpArrow);
        ASSERT_NE(up, nullptr);
        QTest::mouseClick(up, Qt::LeftButton);
        EXPECT_EQ(FieldText(d, IDC_SCORED), "321");
        EXPECT_EQ(FieldText(d, IDC_GRADE1_TO), "321");
        EXPECT_EQ(FieldText(d, IDC_GRADE1_FROM), "289"); // 192 + 0.75 * 129 = 288.75

        QToolButton* down = Arrow(d, IDC_PASSLIMIT_SPIN, Qt::DownArrow);
        ASSERT_NE(down, nullptr);
        QTest::mouseClick(down, Qt::LeftButton);
        // The limit moves down by one, grade 4 starts at the new limit, and grade 5 ends one below
        // it at 190.
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "191");
        EXPECT_EQ(FieldText(d, IDC_GRADE4_FROM), "191");
        EXPECT_EQ(FieldText(d, IDC_GRADE5_TO), "190");

        // Arrow keys in the field step too; only the key press computes.
        QLineEdit* scored = EditOf(d, IDC_SCORED);
        scored->setFocus();
        // Press and release are sent separately so that the effect of each can be checked alone.
        QTest::keyPress(scored, Qt::Key_Down);
        EXPECT_EQ(FieldText(d, IDC_SCORED), "320");
        EXPECT_EQ(FieldText(d, IDC_GRADE1_TO), "320");
        // With 320 questions and limit 191, 300 points would be SEHR GUT. If releasing the key
        // computed again, the grade checked below would no longer be the AUSREICHEND of 200
        // points.
        SetField(d, IDC_POINTS, "300"); // typed, not yet computed
        QTest::keyRelease(scored, Qt::Key_Down);
        EXPECT_EQ(FieldText(d, IDC_GRADE1_TO), "320");
        EXPECT_EQ(FieldText(d, IDC_POINTS), "300");
        EXPECT_EQ(d.m_strGrade, "AUSREICHEND"); // still the grade of 200 points
        d.ClickButton(IDCANCEL);
    });
    EXPECT_TRUE(Scripted::Boxes().empty());
}

// A step whose computation shows a box is the whole click: the box's modal run takes the mouse
// release, so the arrow is held down here (never released) while the event loop runs on.
TEST(GradeCalcDlg, StepThatShowsABoxIsOneStepAndNoRepeat) {
    // Two ways for the points field to fail: a number out of range and an empty text.
    for (const char* points : {"40000", ""}) {
        CGradeCalcDlg dlg(nullptr, 200, 320, 192);
        RunModal<CGradeCalcDlg>(dlg, [&](CGradeCalcDlg& d) {
            SetField(d, IDC_POINTS, points);
            QToolButton* up = Arrow(d, IDC_SCORED_SPIN, Qt::UpArrow);
            ASSERT_NE(up, nullptr);
            // A second box from a repeated step would have no answer queued, and it would also
            // break the count below.
            Scripted::ExpectBox(IDOK); // the points field's message, once
            QTest::mousePress(up, Qt::LeftButton);
            // Well beyond the usual auto-repeat delay, so a button still considered held would
            // have stepped again by now.
            QTest::qWait(1200);
            EXPECT_EQ(Scripted::Boxes().size(), 1u) << "points '" << points << "'";
            EXPECT_EQ(FieldText(d, IDC_SCORED), "321") << "points '" << points << "'";
            // The button must have come up by itself, since no release event has been sent yet.
            EXPECT_FALSE(up->isDown());
            // A release that arrives late must not cause another step; the field still has to read
            // 321 afterwards.
            QTest::mouseRelease(up, Qt::LeftButton);
            QTest::qWait(100);
            EXPECT_EQ(FieldText(d, IDC_SCORED), "321");
            d.ClickButton(IDCANCEL);
        });
        // Empties the list of shown boxes so that the next round counts from zero.
        Scripted::TakeBoxes();
    }
}

// Without a box, holding the arrow repeats until the release.
TEST(GradeCalcDlg, HeldArrowRepeatsUntilReleased) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        QToolButton* up = Arrow(d, IDC_SCORED_SPIN, Qt::UpArrow);
        ASSERT_NE(up, nullptr);
        QTest::mousePress(up, Qt::LeftButton);
        QTest::qWait(800);
        QTest::mouseRelease(up, Qt::LeftButton);
        const int reached = std::stoi(FieldText(d, IDC_SCORED));
        // One step would give 321 and two would give 322, so a larger number proves that the
        // repeat was running. The exact count depends on timing and is not checked.
        EXPECT_GT(reached, 322);
        QTest::qWait(300);
        // After the release the number must stay where it was, and the top row must match it, so
        // the last step was computed too.
        EXPECT_EQ(std::stoi(FieldText(d, IDC_SCORED)), reached);
        EXPECT_EQ(FieldText(d, IDC_GRADE1_TO), FieldText(d, IDC_SCORED));
        d.ClickButton(IDCANCEL);
    });
    EXPECT_TRUE(Scripted::Boxes().empty());
}

TEST(GradeCalcDlg, UpDownStopsAtTheRangeEnds) {
    // Both fields start at the end of their range, and the arrows clicked point further outward.
    CGradeCalcDlg dlg(nullptr, 0, 32000, 0);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        QTest::mouseClick(Arrow(d, IDC_SCORED_SPIN, Qt::UpArrow), Qt::LeftButton);
        EXPECT_EQ(FieldText(d, IDC_SCORED), "32000");
        QTest::mouseClick(Arrow(d, IDC_PASSLIMIT_SPIN, Qt::DownArrow), Qt::LeftButton);
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "0");
        // 0 + 0.75 * 32000 = 24000. The row is filled, so a step that cannot move the value still
        // computes.
        EXPECT_EQ(FieldText(d, IDC_GRADE1_FROM), "24000");
        d.ClickButton(IDCANCEL);
    });
}

TEST(GradeCalcDlg, NotificationsFromOtherSourcesAreIgnored) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        // The first two calls come from no control and from one that is no up-down control; the
        // third comes from an up-down control but just ends a scroll. None of them may compute.
        d.OnVScroll(SB_THUMBPOSITION, 5, nullptr);
        d.OnVScroll(SB_THUMBPOSITION, 5, d.GetDlgItem(IDC_POINTS));
        d.OnVScroll(SB_ENDSCROLL, 5, d.GetDlgItem(IDC_SCORED_SPIN));
        EXPECT_EQ(FieldText(d, IDC_GRADE1_FROM), "");
        // The position 5 is not taken as the new limit: 192 + 0.75 * 128 = 288, whereas a limit of
        // 5 would give 242. The handler works from what the fields hold.
        d.OnVScroll(SB_THUMBPOSITION, 5, d.GetDlgItem(IDC_PASSLIMIT_SPIN));
        EXPECT_EQ(FieldText(d, IDC_GRADE1_FROM), "288");
        d.ClickButton(IDCANCEL);
    });
}

TEST(GradeCalcDlg, EveryWayOfClosingCancels) {
    // std::function gives the three lambdas a common type so that they fit in one array: the
    // cancel button, the Escape key and the window's close.
    const std::function<void(CGradeCalcDlg&)> ways[] = {
        [](CGradeCalcDlg& d) { d.ClickButton(IDCANCEL); },
        [](CGradeCalcDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](CGradeCalcDlg& d) { d.close(); },
    };
    for (const auto& way : ways) {
        CGradeCalcDlg dlg(nullptr, 200, 320, 192);
        EXPECT_EQ(RunModal<CGradeCalcDlg>(dlg, way), IDCANCEL);
    }
    EXPECT_TRUE(Scripted::Boxes().empty());
}

TEST(GradeCalcDlg, OnlyTheThreeButtonsShowTooltips) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_PAST_EXAMS)->toolTip(), "Daten aus vergangenen Examina übernehmen");
        EXPECT_EQ(d.GetDlgItem(IDC_PASSLIMIT_60)->toolTip(), "Bestehensgrenze auf 60 Prozent setzen");
        EXPECT_EQ(d.GetDlgItem(IDC_PASSLIMIT_AVERAGE)->toolTip(),
                  "Bestehensgrenze aus dem Durchschnitt der Erstteilnehmer berechnen");
        // Walks all controls of the dialog, so a tooltip added to another control fails here, and
        // the control's ID is printed.
        for (QWidget* w : d.Controls()) {
            if (w != d.GetDlgItem(IDC_PAST_EXAMS) && w != d.GetDlgItem(IDC_PASSLIMIT_60) &&
                w != d.GetDlgItem(IDC_PASSLIMIT_AVERAGE)) {
                EXPECT_EQ(w->toolTip(), "") << d.GetDlgCtrlID(w);
            }
        }
        d.ClickButton(IDCANCEL);
    });
}

TEST(GradeCalcDlg, TabOrderFollowsTheFields) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        d.GetDlgItem(IDC_POINTS)->setFocus();
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(IDC_SCORED));
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(IDC_PASSLIMIT));
        auto* points = qobject_cast<CEdit*>(d.GetDlgItem(IDC_POINTS));
        auto* grade = qobject_cast<CEdit*>(d.GetDlgItem(IDC_GRADE3_FROM));
        // Input fields carry the digits-only style, while the grade rows are read-only and
        // centred. The mask leaves out the vertical alignment, which is part of the same flags.
        EXPECT_TRUE(points->GetStyle() & ES_NUMBER);
        EXPECT_TRUE(grade->isReadOnly());
        EXPECT_EQ(grade->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        d.ClickButton(IDCANCEL);
    });
}

// A failed field shows the framework's message; the computation goes on with the members as
// they stand (earlier fields read, an out-of-range number taken in, later fields unchanged).
struct FailureCase {
    const char *scored, *passLimit, *points; // set into the fields
    // Counts the messages from reading the fields, not the result box that follows them; the test
    // adds one for that.
    int boxBefore;                           // the exchange message(s) before the result box
    const char* firstLine;
    const char *shownScored, *shownPassLimit, *shownPoints;
};

TEST(GradeCalcDlg, FailedFieldShowsMessageAndComputationGoesOn) {
    // Fields are read in the order scored, pass limit, points, and reading stops at the first
    // failure. In the first case 40000 fails, so the 100 and 50 set after it are not read; the old
    // 192 and 200 are used and written back into the fields.
    const FailureCase cases[] = {
        // Scored out of range: taken in, pass limit and points keep 192 and 200.
        {"40000", "100", "50", 1, "Ergebnis:\t200 von 40000 Punkten ( 0.50 %)", "40000", "192", "200"},
        // Pass limit not a number: scored read, pass limit and points unchanged.
        {"300", "", "50", 1, "Ergebnis:\t200 von 300 Punkten (66.67 %)", "300", "192", "200"},
        // Points out of range: all read.
        {"300", "180", "99999", 1, "Ergebnis:\t99999 von 300 Punkten (33333.00 %)", "300", "180", "99999"},
    };
    for (const FailureCase& c : cases) {
        // The cases share the global script, so each one starts with no queued answers and no
        // recorded boxes.
        Scripted::Reset();
        for (int i = 0; i < c.boxBefore + 1; ++i)
            Scripted::ExpectBox(IDOK);
        CGradeCalcDlg dlg(nullptr, 200, 320, 192);
        RunModal<CGradeCalcDlg>(dlg, [&](CGradeCalcDlg& d) {
            SetField(d, IDC_SCORED, c.scored);
            SetField(d, IDC_PASSLIMIT, c.passLimit);
            SetField(d, IDC_POINTS, c.points);
            d.ClickButton(IDC_CALCULATE);
            EXPECT_EQ(FieldText(d, IDC_SCORED), c.shownScored);
            EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), c.shownPassLimit);
            EXPECT_EQ(FieldText(d, IDC_POINTS), c.shownPoints);
            d.ClickButton(IDCANCEL);
        });
        const auto& boxes = Scripted::Boxes();
        ASSERT_EQ(boxes.size(), static_cast<size_t>(c.boxBefore + 1)) << c.scored;
        EXPECT_NE(boxes[0].caption, "Ergebnis");
        EXPECT_EQ(boxes.back().caption, "Ergebnis");
        EXPECT_EQ(boxes.back().text.substr(0, boxes.back().text.find('\n')), c.firstLine);
        // Confirms that each queued answer was used, so neither the message nor the result box was
        // left out.
        Scripted::VerifyAllUsed();
    }
}

TEST(GradeCalcDlg, HugeTypedNumbersNeitherCrashNorWrap) {
    Scripted::ExpectBox(IDOK); // range message
    Scripted::ExpectBox(IDOK); // result
    CGradeCalcDlg dlg(nullptr, 0, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        // The largest 32-bit int. It is out of range but taken in, and the one range message shows
        // that reading stopped there, so the pass limit typed next is not used.
        TypeInto(d, IDC_SCORED, "2147483647");
        TypeInto(d, IDC_PASSLIMIT, "2147483647");
        d.ClickButton(IDC_CALCULATE);
        // The scored questions reach the top row unchanged; a wrapped value would show as another,
        // probably negative, number.
        EXPECT_EQ(FieldText(d, IDC_GRADE1_TO), "2147483647");
        d.ClickButton(IDCANCEL);
    });
}

// ---- past exams ----

struct PastCase {
    // exam is 0 for Physikum and 1 for Hammerexamen; term is the index in the list of terms, from
    // 0 for Herbst 2006 to 3 for Frühjahr 2008.
    int exam, term;
    const char *scored, *passLimit;
    const char* line2;
};

void PrintTo(const PastCase& c, std::ostream* os) {
    *os << "exam " << c.exam << ", term " << c.term;
}

class PastExamCases : public ::testing::TestWithParam<PastCase> {};

void Choose(CPastExamsDlg& p, int exam, int term) {
    auto* radio =
        qobject_cast<QRadioButton*>(p.GetDlgItem(exam == 0 ? IDC_EXAM_PHYSIKUM : IDC_EXAM_HAMMEREXAMEN));
    // ASSERT needs a function that returns void and leaves just this helper, so a caller goes on
    // after a failure here.
    ASSERT_NE(radio, nullptr);
    QTest::mouseClick(radio, Qt::LeftButton);
    auto* combo = qobject_cast<QComboBox*>(p.GetDlgItem(IDC_TERM));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(term);
}

void ExpectChoice(CPastExamsDlg& p, int exam, int term) {
    // Both radio buttons are checked, which also catches the states where both or neither are
    // selected.
    EXPECT_EQ(qobject_cast<QRadioButton*>(p.GetDlgItem(IDC_EXAM_PHYSIKUM))->isChecked(), exam == 0);
    EXPECT_EQ(qobject_cast<QRadioButton*>(p.GetDlgItem(IDC_EXAM_HAMMEREXAMEN))->isChecked(), exam == 1);
    EXPECT_EQ(qobject_cast<QComboBox*>(p.GetDlgItem(IDC_TERM))->currentIndex(), term);
}

TEST_P(PastExamCases, UebernehmenFillsScoredAndPassLimitAndSaysSo) {
    const PastCase& c = GetParam();
    Scripted::ExpectBox(IDOK);
    CGradeCalcDlg dlg(nullptr, 250, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [&](CGradeCalcDlg& d) {
        // Pushed before the click that opens the second dialog, because that click blocks until
        // the hook has closed it. Capturing by reference works since the hook runs while this test
        // is still on the stack.
        PushModalHook([&](CDialog* shown) {
            auto* p = dynamic_cast<CPastExamsDlg*>(shown);
            ASSERT_NE(p, nullptr);
            Choose(*p, c.exam, c.term);
            p->ClickButton(IDOK);
        });
        TypeInto(d, IDC_POINTS, "210"); // typed before "..." and kept
        d.ClickButton(IDC_PAST_EXAMS);
        EXPECT_EQ(FieldText(d, IDC_SCORED), c.scored);
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), c.passLimit);
        EXPECT_EQ(FieldText(d, IDC_POINTS), "210");
        // The rows already follow the chosen exam, without a click on "Berechnen".
        EXPECT_EQ(FieldText(d, IDC_GRADE4_FROM), c.passLimit);
        EXPECT_EQ(FieldText(d, IDC_GRADE1_TO), c.scored);
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(dlg.m_nExam, c.exam);
    EXPECT_EQ(dlg.m_nTerm, c.term);
    // The typed 210 has reached the member as well, so the fields were read before the exam's
    // values were filled in and the typing was not lost.
    EXPECT_EQ(dlg.m_nPoints, 210);
    ASSERT_EQ(Scripted::Boxes().size(), 1u); // only the information, no result box
    EXPECT_EQ(Scripted::Boxes()[0].caption, "Information");
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(Scripted::Boxes()[0].text, std::string("Du siehst jetzt die Daten für das\n") + c.line2);
}

INSTANTIATE_TEST_SUITE_P(AllEight, PastExamCases,
                         ::testing::Values(PastCase{0, 0, "316", "181", "Physikum im Herbst 2006."},
                                           PastCase{0, 1, "318", "174", "Physikum im Frühjahr 2007."},
                                           PastCase{0, 2, "319", "178", "Physikum im Herbst 2007."},
                                           PastCase{0, 3, "317", "181", "Physikum im Frühjahr 2008."},
                                           PastCase{1, 0, "320", "172", "Hammerexamen im Herbst 2006."},
                                           PastCase{1, 1, "318", "189", "Hammerexamen im Frühjahr 2007."},
                                           PastCase{1, 2, "317", "191", "Hammerexamen im Herbst 2007."},
                                           PastCase{1, 3, "319", "192", "Hammerexamen im Frühjahr 2008."}),
                         [](const ::testing::TestParamInfo<PastCase>& c) {
                             // Exam and term together identify a case, which keeps the eight names
                             // unique.
                             return "Exam" + std::to_string(c.param.exam) + "_Term" +
                                    std::to_string(c.param.term);
                         });

TEST(PastExams, FirstUsePreselectsPhysikumHerbst2006AndFillsTheRows) {
    Scripted::ExpectBox(IDOK);
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        PushModalHook([](CDialog* shown) {
            auto* p = dynamic_cast<CPastExamsDlg*>(shown);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->windowTitle(), "Bisherige Examina");
            // The window has no close button, so the tests leave it by OK, "Abbrechen" or Escape.
            EXPECT_FALSE(p->windowFlags() & Qt::WindowCloseButtonHint);
            ExpectChoice(*p, 0, 0);
            p->ClickButton(IDOK);
        });
        d.ClickButton(IDC_PAST_EXAMS);
        // 316 questions and limit 181 give a step of 33.75: 214.75, 248.5 and 282.25 are raised to
        // 215, 249 and 283. Grade 5 starts at 162.9, raised to 163.
        EXPECT_EQ(Rows(d), (RowTexts{"283", "316", "249", "282", "215", "248", "181", "214", "163", "180"}));
        d.ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].text, "Du siehst jetzt die Daten für das\nPhysikum im Herbst 2006.");
    EXPECT_EQ(dlg.m_strGrade, "AUSREICHEND"); // 200 points: at least 181, below 215
}

TEST(PastExams, SecondUsePreselectsTheChoiceAndCancelChangesNothing) {
    Scripted::ExpectBox(IDOK);
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
        PushModalHook([](CDialog* shown) {
            auto* p = static_cast<CPastExamsDlg*>(shown);
            // Differs from the first-use preselection in both exam and term, so the later check
            // can tell a remembered choice from the default.
            Choose(*p, 1, 3);
            p->ClickButton(IDOK);
        });
        d.ClickButton(IDC_PAST_EXAMS);
        EXPECT_EQ(FieldText(d, IDC_SCORED), "319");
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "192");

        // Second use: the choice is preselected; another choice cancelled leaves everything.
        TypeInto(d, IDC_SCORED, "300");
        PushModalHook([](CDialog* shown) {
            auto* p = static_cast<CPastExamsDlg*>(shown);
            ExpectChoice(*p, 1, 3);
            // Changes both controls before Escape, so the test notices if a cancelled choice is
            // taken over anyway.
            Choose(*p, 0, 1);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        d.ClickButton(IDC_PAST_EXAMS);
        // The typed 300 survives. Taking over the remembered exam again would have put back 319,
        // and the cancelled one would have brought 318.
        EXPECT_EQ(FieldText(d, IDC_SCORED), "300");
        EXPECT_EQ(d.m_nExam, 1);
        EXPECT_EQ(d.m_nTerm, 3);

        // Third use: still the choice last taken over; "Abbrechen" too changes nothing.
        PushModalHook([](CDialog* shown) {
            auto* p = static_cast<CPastExamsDlg*>(shown);
            ExpectChoice(*p, 1, 3);
            p->ClickButton(IDCANCEL);
        });
        d.ClickButton(IDC_PAST_EXAMS);
        d.ClickButton(IDCANCEL);
    });
    // One box in total: the two cancelled uses showed no information.
    EXPECT_EQ(Scripted::Boxes().size(), 1u);

    // A new run of the grade calculator starts from the first exam again.
    CGradeCalcDlg again(nullptr, 200, 320, 192);
    // The remembered choice lives in the calculator object, so a new object preselects the first
    // exam and term again.
    RunModal<CGradeCalcDlg>(again, [](CGradeCalcDlg& d) {
        PushModalHook([](CDialog* shown) {
            ExpectChoice(*static_cast<CPastExamsDlg*>(shown), 0, 0);
            static_cast<CPastExamsDlg*>(shown)->ClickButton(IDCANCEL);
        });
        d.ClickButton(IDC_PAST_EXAMS);
        EXPECT_EQ(FieldText(d, IDC_SCORED), "320");
        d.ClickButton(IDCANCEL);
    });
}

TEST(PastExams, TermItemsAreInTableOrder) {
    // The dialog is not run here; its controls and list entries exist as soon as it has been
    // constructed.
    CPastExamsDlg p(nullptr, 0, 0);
    auto* combo = qobject_cast<QComboBox*>(p.GetDlgItem(IDC_TERM));
    ASSERT_NE(combo, nullptr);
    // Stops before the loop if the counts differ, so the item texts are compared one to one with
    // the table. The selected index is used to look up the term, so the order matters.
    ASSERT_EQ(combo->count(), kPastTermCount);
    for (int i = 0; i < kPastTermCount; ++i)
        EXPECT_EQ(combo->itemText(i), FromAnsi(PastTermName(i))) << i;
    EXPECT_FALSE(combo->isEditable());
}
} // namespace

namespace {
TEST(GradeCalcDlg, ReopeningShowsTheGivenValuesNotTheTypedOnes) {
    const int points = 200, scored = 320, passLimit = 192; // the view's values, passed by value
    {
        // The block destroys the first dialog before the second is created, so nothing can carry
        // over through the object itself.
        CGradeCalcDlg dlg(nullptr, points, scored, passLimit);
        RunModal<CGradeCalcDlg>(dlg, [](CGradeCalcDlg& d) {
            TypeInto(d, IDC_POINTS, "5");
            TypeInto(d, IDC_SCORED, "6");
            // 60 % of 6 is 3.6, raised to 4, so all three fields differ from the given values
            // before the dialog is left.
            d.ClickButton(IDC_PASSLIMIT_60);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
    }
    CGradeCalcDlg again(nullptr, points, scored, passLimit);
    RunModal<CGradeCalcDlg>(again, [](CGradeCalcDlg& d) {
        // All three fields show the values passed in again, not 5, 6 and the computed limit from
        // the first run.
        EXPECT_EQ(FieldText(d, IDC_POINTS), "200");
        EXPECT_EQ(FieldText(d, IDC_SCORED), "320");
        EXPECT_EQ(FieldText(d, IDC_PASSLIMIT), "192");
        d.ClickButton(IDCANCEL);
    });
}
} // namespace
