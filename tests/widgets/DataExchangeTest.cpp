// Data exchange order and stop-at-first-failure, on a small dialog of its own.
#include "tests/support/Win1252Bytes.h"
#include "widgets/AnswerEdit.h"
#include "widgets/Dialog.h"

#include "support/Scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Control 15 opens a radio group with WS_GROUP and 16 continues it, so one index covers both: 0 is
// "Eins", 1 is "Zwei". The controls of the exchange stand in the order in which DoDataExchange
// goes through them.
const DialogTemplate kTemplate{500,
                               "Probe",
                               200,
                               120,
                               {
                                   {10, Ctl::Edit, "", 10, 10, 60, 12, WS_TABSTOP},
                                   {11, Ctl::Edit, "", 10, 25, 60, 12, WS_TABSTOP | ES_NUMBER},
                                   {12, Ctl::Edit, "", 10, 40, 60, 12, WS_TABSTOP},
                                   {13, Ctl::AnswerEdit, "", 10, 55, 60, 12, WS_TABSTOP | ES_UPPERCASE},
                                   {14, Ctl::Check, "Haken", 10, 70, 60, 10, WS_TABSTOP},
                                   {15, Ctl::Radio, "Eins", 80, 10, 40, 10, WS_GROUP | WS_TABSTOP},
                                   {16, Ctl::Radio, "Zwei", 80, 22, 40, 10, 0},
                                   {17, Ctl::DropList, "", 80, 40, 60, 40, WS_TABSTOP, {"a", "b", "c"}},
                                   {IDOK, Ctl::DefButton, "OK", 10, 100, 50, 14, WS_TABSTOP},
                               }};

// The tests depend on the order of the exchange: field 10 is read and checked first, then 11, and
// field 12 has no check of its own. Whether m_nLater took a new value therefore shows if an
// earlier failure ended the save.
class Probe : public CDialog {
public:
    Probe() : CDialog(kTemplate) {}
    CWin1252String m_strName = "Anna"_w1252;
    // 5 lies inside the range of 1 to 7 and differs from the values typed in the save cases, so a
    // 5 after a save means that the member was left alone.
    int m_nCount = 5;
    int m_nLater = 1;
    CWin1252String m_strAnswers;
    BOOL m_bCheck = FALSE;
    int m_nRadio = 0;
    int m_nCombo = 0;
    int changes = 0;
    int answerNotes = 0;

    // Runs in both directions, from members to controls and back. Each check directly follows the
    // transfer it belongs to, because a failing check puts the focus on the field just
    // transferred; a transfer in between would send the user to the wrong field.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 10, m_strName);
        DDV_MaxChars(pDX, m_strName, 5);
        DDX_Text(pDX, 11, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 7);
        DDX_Text(pDX, 12, m_nLater);
        DDX_Text(pDX, 13, m_strAnswers);
        DDV_MaxChars(pDX, m_strAnswers, 10);
        DDX_Check(pDX, 14, m_bCheck);
        // Takes the id of the first button of the group and exchanges an index, not an id.
        DDX_Radio(pDX, 15, m_nRadio);
        DDX_CBIndex(pDX, 17, m_nCombo);
    }
    // Counts changes of all edits alike, whatever their id; answer edits report through the other
    // handler and have their own count.
    void OnEditChange(int) override { ++changes; }
    void OnAnswerEditNotify(int, QWidget*) override { ++answerNotes; }
    // Null for a control that is no CEdit. The tests fetch the answer field 13 with it too, so the
    // answer edit has to stay a kind of CEdit.
    CEdit* Edit(int id) { return qobject_cast<CEdit*>(GetDlgItem(id)); }
};

TEST(DataExchange, LoadShowsMembersWithoutNotifications) {
    Probe d;
    // Lower case on purpose, so that the capitals expected below can only come from the style of
    // the control.
    d.m_strAnswers = "abc";
    d.m_bCheck = TRUE;
    d.m_nRadio = 1;
    d.m_nCombo = 2;
    ASSERT_TRUE(d.UpdateData(FALSE));
    EXPECT_EQ(d.Edit(10)->text(), "Anna");
    EXPECT_EQ(d.Edit(11)->text(), "5");
    EXPECT_EQ(d.Edit(13)->text(), "ABC"); // upper-case style applies to program-set text
    EXPECT_TRUE(qobject_cast<QCheckBox*>(d.GetDlgItem(14))->isChecked());
    // Index 1 counts from the first button of the group, 15, and so checks 16.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(d.GetDlgItem(16))->isChecked());
    EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(17))->currentIndex(), 2);
    // The load above did write text into the edits, so zero shows that handlers are held back
    // during an exchange and not just that nothing changed.
    EXPECT_EQ(d.changes, 0);
    EXPECT_EQ(d.answerNotes, 0);
    EXPECT_EQ(d.Edit(10)->GetLimitText(), 5); // DDV_MaxChars sets the typing limit on load
    // Outside an exchange a change reaches the handlers.
    d.Edit(10)->setText("Bob");
    d.Edit(13)->setText("D");
    // Still 1 after two edits: the change of field 13 went to the answer handler alone.
    EXPECT_EQ(d.changes, 1);
    EXPECT_EQ(d.answerNotes, 1);
}

// Setting the text of a line edit moves its cursor to the end, which for "Anna" is position 4. The
// cursor staying at 2 shows that the second load compared the texts and left the field alone, so a
// reload does not disturb someone who is typing.
TEST(DataExchange, UnchangedTextIsNotRewritten) {
    Probe d;
    d.UpdateData(FALSE);
    d.Edit(10)->setCursorPosition(2);
    d.UpdateData(FALSE);
    EXPECT_EQ(d.Edit(10)->cursorPosition(), 2);
}

// One save with the texts typed into fields 10 and 11, and what must be left behind by it.
struct StopCase {
    const char* name;
    const char* count;    // text of field 11
    const char* nameText; // text of field 10
    int expectCount;      // member after the failed save
    bool laterUpdated;    // whether field 12 reached its member
    // The field that must have the focus after a refused save; 0 marks a case in which the save
    // passes and no message box appears.
    int focusId;
};

TEST(DataExchange, SaveStopsAtFirstFailure) {
    // Reading and checking are separate steps, hence two kinds of failure. "9" is a number, so it
    // reaches the member and only then fails the range of 1 to 7: the member is 9. "3a" is no
    // number as a whole, so it fails in the transfer and the member keeps its 5. "Caroline" has 8
    // characters where 5 are allowed, so the save ends before field 11 is read and the valid "3"
    // is not taken.
    const StopCase cases[] = {
        {"all valid", "3", "Cleo", 3, true, 0},
        {"out of range is taken, then refused", "9", "Cleo", 9, false, 11},
        {"not a number leaves the member", "x1", "Cleo", 5, false, 11},
        {"empty number field", "", "Cleo", 5, false, 11},
        {"trailing garbage", "3a", "Cleo", 5, false, 11},
        {"too long text stops before the number", "3", "Caroline", 5, false, 10},
    };
    for (const StopCase& c : cases) {
        Probe d;
        d.show();
        d.UpdateData(FALSE);
        d.Edit(10)->setText(QString::fromUtf8(c.nameText));
        d.Edit(11)->setText(QString::fromUtf8(c.count));
        d.Edit(12)->setText("42");
        bool ok = c.focusId == 0;
        // The answer has to be waiting before the save, as the message box opens inside
        // UpdateData.
        if (!ok)
            Scripted::ExpectBox(IDOK);
        EXPECT_EQ(d.UpdateData(TRUE), ok ? TRUE : FALSE) << c.name;
        EXPECT_EQ(d.m_strName, c.nameText) << c.name; // a too long text is taken before its check fails
        EXPECT_EQ(d.m_nCount, c.expectCount) << c.name;
        // 42 was typed in every case; the initial 1 remains when the exchange ended before field
        // 12.
        EXPECT_EQ(d.m_nLater, c.laterUpdated ? 42 : 1) << c.name;
        if (!ok) {
            // Exactly one box: a second one would mean that the exchange went on after the first
            // failure. The assertion also guards the access to element 0 below.
            ASSERT_EQ(Scripted::Boxes().size(), 1u) << c.name;
            EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONEXCLAMATION | MB_OK);
            EXPECT_EQ(d.focusWidget(), d.GetDlgItem(c.focusId)) << c.name;
        }
        // Empties the record of boxes; otherwise the second failing case would count the box of
        // the first as well.
        Scripted::TakeBoxes();
    }
}

// 0 is the nearest number below the range, and the limits in the message are those handed to
// DDV_MinMaxInt.
TEST(DataExchange, RangeMessageNamesTheLimits) {
    Probe d;
    d.UpdateData(FALSE);
    d.Edit(11)->setText("0");
    Scripted::ExpectBox(IDOK);
    d.UpdateData(TRUE);
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].text, "Bitte gib eine ganze Zahl zwischen 1 und 7 ein.");
}

// The limit restricts typing only. A text the program sets may be longer; it is shown whole,
// refused on saving, and can be shortened step by step.
TEST(DataExchange, TypingLimitNeverCutsProgramText) {
    Probe d;
    d.m_strAnswers = CWin1252String(12, 'A'); // longer than its limit of 10
    d.UpdateData(FALSE);
    EXPECT_EQ(d.Edit(13)->text().size(), 12);
    Scripted::ExpectBox(IDOK);
    // The 12 characters are still in the field and exceed the 10 allowed, so the save fails
    // although nobody typed anything.
    EXPECT_FALSE(d.UpdateData(TRUE));
    d.Edit(13)->setFocus();
    // False moves the cursor without selecting, so the backspace takes away a single character.
    // The 11 left are still above the limit, which must not cut the text down to 10.
    d.Edit(13)->end(false);
    d.Edit(13)->backspace();
    EXPECT_EQ(d.Edit(13)->text().size(), 11); // shortening is allowed
}

TEST(DataExchange, OkClosesOnlyWhenTheReadPasses) {
    Probe d;
    // Registered before DoModal, which returns only once the dialog is closed; the clicks have to
    // come from within. The cast holds because d is the dialog run below.
    PushModalHook([](CDialog* dlg) {
        auto* probe = static_cast<Probe*>(dlg);
        probe->Edit(11)->setText("8");
        Scripted::ExpectBox(IDOK);
        probe->ClickButton(IDOK);
        EXPECT_TRUE(probe->isVisible()); // the range check kept it open
        probe->Edit(11)->setText("2");
        probe->ClickButton(IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    // The refused 8 had reached the member as well; the second click replaced it with 2.
    EXPECT_EQ(d.m_nCount, 2);
}

// Only compares the two sizes, since the actual units depend on the fonts of the machine.
TEST(DialogUnits, FollowTheFont) {
    QFont small = QApplication::font();
    small.setPointSize(8);
    QFont big = small;
    big.setPointSize(16);
    QSize a = CWndHost::DialogBaseUnits(small), b = CWndHost::DialogBaseUnits(big);
    EXPECT_GT(b.width(), a.width());
    EXPECT_GT(b.height(), a.height());
}
} // namespace

namespace {
// Screen readers hear the name the template gives: the paired label's text (no access key, line
// break or final colon), a name given outright, a button's text; controls sit in their group box, and
// a label's access key focuses its field.
TEST(DialogTemplate, ControlsNamedByTheirPairedLabels) {
    // Labels and boxes share IDC_STATIC, so the test fetches them by their position in this list:
    // 0 and 3 are labels, 6 the outer box, 9 the inner one. Inserting a row shifts these indexes.
    // The outer box spans 60 to 160 across and 60 to 110 down, the inner one 62 to 152 and 80 to
    // 108.
    const DialogTemplate tpl{
        501,
        "Namen",
        200,
        120,
        {
            LabelFor(20, {IDC_STATIC, Ctl::Static, "&Datei:", 10, 12, 30, 8}),
            {20, Ctl::Edit, "", 45, 10, 100, 12, WS_TABSTOP},
            {21, Ctl::Edit, "", 10, 40, 40, 12, WS_TABSTOP},
            // Beside the field, but paired with the other one.
            LabelFor(22, {IDC_STATIC, Ctl::Static, "Bestehens-\ngrenze:", 55, 40, 40, 16}),
            {22, Ctl::Edit, "", 70, 70, 40, 12, WS_TABSTOP},
            {23, Ctl::UpDown, "", 0, 0, 10, 12, UDS_AUTOBUDDY | UDS_ALIGNRIGHT},
            LabelFor(22, {IDC_STATIC, Ctl::GroupBox, "Gruppe", 60, 60, 100, 50}),
            Named("Datei auswählen", {24, Ctl::Button, "...", 150, 10, 14, 12, WS_TABSTOP}),
            {25, Ctl::Button, "Grenze aus\nDurchschnitt...", 65, 85, 60, 20, WS_TABSTOP},
            {IDC_STATIC, Ctl::GroupBox, "Innen", 62, 80, 90, 28},
        }};
    CDialog d(tpl);
    EXPECT_EQ(d.GetDlgItem(20)->accessibleName(), "Datei");
    EXPECT_EQ(d.GetDlgItem(21)->accessibleName(), "") << "no label is guessed";
    // The hyphen at the line break is dropped and the halves are joined, whereas the break in the
    // text of button 25 becomes a space. The group box is paired with 22 too, but the name comes
    // from the label.
    EXPECT_EQ(d.GetDlgItem(22)->accessibleName(), "Bestehensgrenze");
    EXPECT_EQ(d.GetDlgItem(24)->accessibleName(), "Datei auswählen");
    EXPECT_EQ(d.GetDlgItem(25)->accessibleName(), "Grenze aus Durchschnitt...");
    auto* label = qobject_cast<QLabel*>(d.Controls()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), d.GetDlgItem(20));
    EXPECT_EQ(qobject_cast<QLabel*>(d.Controls()[3])->buddy(), d.GetDlgItem(22));
    // The boxes hold what lies inside them, the inner box its own; an up-down control its buddy's.
    QWidget* outer = d.Controls()[6];
    QWidget* inner = d.Controls()[9];
    // Field 22 begins at 70, above the inner box's top edge at 80, so only the outer box holds it
    // whole.
    EXPECT_EQ(d.GetDlgItem(22)->parentWidget(), outer);
    // Its own rectangle starts at 0, 0, outside both boxes; the parent follows from its buddy, the
    // field listed just before it.
    EXPECT_EQ(d.GetDlgItem(23)->parentWidget(), outer);
    EXPECT_EQ(inner->parentWidget(), outer);
    // The button, 65 to 125 across and 85 to 105 down, lies inside both boxes; the innermost one
    // becomes its parent.
    EXPECT_EQ(d.GetDlgItem(25)->parentWidget(), inner);
    EXPECT_EQ(d.GetDlgItem(20)->parentWidget(), d.Surface());
    // ... at the same place on the surface as without the boxes, and clickable there.
    EXPECT_EQ(d.SurfaceRect(d.GetDlgItem(22)).topLeft(), d.MapDialogRect(70, 70, 40, 12).topLeft());
    // The whole rectangle is compared here, but only the corner for field 22, whose width the
    // right-aligned up-down control may reduce.
    EXPECT_EQ(d.SurfaceRect(d.GetDlgItem(25)), d.MapDialogRect(65, 85, 60, 20));
    // Qt applies this attribute to the children too, so with it the controls inside the box would
    // get no clicks.
    EXPECT_FALSE(outer->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The tab order is the template's, boxes or not.
    std::vector<int> order;
    // The focus chain is a ring without an end of its own, so the count of five stops the walk.
    // Labels and boxes are also in the chain and are skipped for want of tab focus.
    for (QWidget* w = d.GetDlgItem(20); order.size() < 5; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order.push_back(d.GetDlgCtrlID(w));
    // 23 is missing because the up-down control is no tab stop.
    EXPECT_EQ(order, (std::vector<int>{20, 21, 22, 24, 25}));
}
} // namespace
