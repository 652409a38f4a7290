/*
 * Drives a single-line answer field with synthetic keys, clicks and program calls, and checks its
 * text, its beeps and what it reports to its owner. A small form holds the field beside an
 * ordinary edit and stores each notification together with the caret and length the field had at
 * that moment. The fixture shows the form and focuses the field before a test body starts, so key
 * events land as they would for a user. The last tests leave the form out and use a bare window,
 * where caret pixels and shortcut routing can be seen.
 */
#include "support/Scripted.h"
#include "tests/support/Win1252Bytes.h"

#include "support/CaseName.h"
#include "widgets/AnswerEdit.h"
#include "widgets/FormView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int kField = 10;
constexpr int kOther = 11;

// Only the answer field carries ES_UPPERCASE. The plain edit below it is the counterpart that
// shows how an ordinary control reports to the same owner.
const DialogTemplate kHostForm{
    500,
    "",
    300,
    60,
    {
        {kField, Ctl::AnswerEdit, "", 10, 10, 200, 12, ES_UPPERCASE | ES_AUTOHSCROLL},
        {kOther, Ctl::Edit, "", 10, 30, 200, 12, ES_AUTOHSCROLL},
    }};

// An owner that records what reaches its handlers.
class Host : public CFormView {
public:
    Host() : CFormView(kHostForm) {}
    // Caret and length are read here, inside the notification, and not after the key event. A test
    // comparing notes therefore also checks that the field has updated both members before it
    // calls its owner.
    void OnAnswerEditNotify(int wParam, QWidget* field) override {
        auto* edit = static_cast<CAnswerEdit*>(field);
        notes.push_back({wParam, edit->m_nCaretIndex, edit->m_nTextLength});
    }
    void OnEditChange(int id) override { changes.push_back(id); }
    struct Note {
        int wParam, caret, length;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
    std::vector<int> changes;
};

class AnswerEditTest : public ::testing::Test {
protected:
    // Waiting for exposure comes before the focus change, since key and mouse tests need a shown
    // window. A failed ASSERT here keeps the test body from running, so no test uses a null field.
    void SetUp() override {
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        field = static_cast<CAnswerEdit*>(host.GetDlgItem(kField));
        ASSERT_NE(field, nullptr);
        field->setFocus();
    }
    Host host;
    CAnswerEdit* field = nullptr;
};

struct TypedCase {
    const char* typed;
    const char* shown;
    int beeps;
};

// gtest finds this by argument lookup and prints the typed text in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.typed));
}

class AnswerEditTyping : public AnswerEditTest, public ::testing::WithParamInterface<TypedCase> {};

// A beep does not mean that the key is refused: "x" still ends up as "X" and costs one beep. Text
// and beep count are therefore checked separately.
TEST_P(AnswerEditTyping, UpperCaseAndBeep) {
    for (QChar c : QString::fromUtf8(GetParam().typed)) {
        if (c.unicode() < 128)
            QTest::keyClick(field, c.toLatin1());
        else // keys beyond ASCII carry their text themselves
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    EXPECT_EQ(field->text(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(Scripted::Beeps(), GetParam().beeps);
}

// The letters a to e in either case and the star are silent, other characters beep once each. "1f"
// gives 2, one for the digit and one for the F, and "ä" is capitalised like any letter but beeps.
INSTANTIATE_TEST_SUITE_P(AnswerEdit, AnswerEditTyping,
                         ::testing::Values(TypedCase{"a", "A", 0}, TypedCase{"x", "X", 1},
                                           TypedCase{" ", " ", 1}, TypedCase{"*", "*", 0},
                                           TypedCase{"abcde", "ABCDE", 0}, TypedCase{"ABCDE", "ABCDE", 0},
                                           TypedCase{"1f", "1F", 2}, TypedCase{"ä", "Ä", 1}),
                         [](const ::testing::TestParamInfo<TypedCase>& c) {
                             return CaseNamePart(c.param.typed);
                         });

// The letters typed first are silent ones, so a count of 0 at the end speaks for the editing keys
// too. "ABC" less one character leaves "AB", and the caret moves do not alter it.
TEST_F(AnswerEditTest, BackspaceAndNavigationNeverBeep) {
    QTest::keyClicks(field, "abc");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_EQ(field->text(), "AB");
    EXPECT_EQ(Scripted::Beeps(), 0);
}

TEST_F(AnswerEditTest, LetterReportsChangeThenKeyRelease) {
    QTest::keyClick(field, Qt::Key_A);
    // A note reads wParam, caret, length. One letter in an empty field gives {1, 1, 1} for the
    // change and then {0, 1, 1} for the key release, in that order.
    std::vector<Host::Note> expected{{1, 1, 1}, {0, 1, 1}};
    EXPECT_EQ(host.notes, expected);
}

TEST_F(AnswerEditTest, BackspaceReportsChangeArrowOnlyRelease) {
    QTest::keyClicks(field, "abc");
    // Dropping the notes of the three letters leaves just those of the key under test. Backspace
    // takes "ABC" to "AB" with the caret at 2, and Left then moves the caret to 1 while the length
    // stays 2, so no change is noted.
    host.notes.clear();
    QTest::keyClick(field, Qt::Key_Backspace);
    std::vector<Host::Note> afterBackspace{{1, 2, 2}, {0, 2, 2}};
    EXPECT_EQ(host.notes, afterBackspace);
    host.notes.clear();
    QTest::keyClick(field, Qt::Key_Left);
    std::vector<Host::Note> afterLeft{{0, 1, 2}};
    EXPECT_EQ(host.notes, afterLeft);
}

TEST_F(AnswerEditTest, CaretIndexAndLengthWhileTyping) {
    // Home in an empty field has nowhere to go, yet both members must read 0 afterwards. Later
    // Home sets the caret back to 0 and must leave the length at 3, which shows that the two are
    // tracked apart.
    QTest::keyClick(field, Qt::Key_Home);
    EXPECT_EQ(field->m_nCaretIndex, 0);
    EXPECT_EQ(field->m_nTextLength, 0);
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(field->m_nCaretIndex, 3);
    EXPECT_EQ(field->m_nTextLength, 3);
    QTest::keyClick(field, Qt::Key_Home);
    EXPECT_EQ(field->m_nCaretIndex, 0);
    EXPECT_EQ(field->m_nTextLength, 3);
}

TEST_F(AnswerEditTest, ClickBetweenSecondAndThirdCharacter) {
    QTest::keyClicks(field, "ABCD");
    // The boundary between B and C, found from the field's own caret geometry.
    field->setCursorPosition(2);
    const int x = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // The caret goes to the end again so that the click has to bring it to 2 by itself. Without
    // this step the index would already be 2 and the check would prove nothing.
    field->setCursorPosition(4);
    host.notes.clear();
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(x, field->height() / 2));
    EXPECT_EQ(field->m_nCaretIndex, 2);
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(host.notes.back(), (Host::Note{0, 2, 4}));
}

TEST_F(AnswerEditTest, OwnerNeverGetsEditChangeFromTheField) {
    QTest::keyClicks(field, "ab");
    field->SetWindowText("CD");
    EXPECT_TRUE(host.changes.empty());
    // The same handler does hear from the plain edit. This rules out that the list stayed empty
    // because the form passes no edit changes on at all.
    QTest::keyClicks(static_cast<QWidget*>(host.GetDlgItem(kOther)), "x");
    EXPECT_EQ(host.changes, std::vector<int>{kOther});
}

TEST_F(AnswerEditTest, ProgramSetTextIsUpperCaseAndReported) {
    field->SetWindowText("abc");
    EXPECT_EQ(field->text(), "ABC");
    field->setText("de*");
    EXPECT_EQ(field->text(), "DE*");
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(host.notes.back().wParam, 1);
    EXPECT_EQ(host.notes.back().length, 3);
    // A letter without a Windows-1252 capital stays a letter rather than turning into '?'.
    field->setText(QString::fromUtf8("µ"));
    // The Unicode capital of the micro sign is the Greek Mu, U+039C, which Windows-1252 cannot
    // encode. The field has to keep the original character, whose code is B5.
    EXPECT_EQ(field->GetWindowText(), "\xB5");
}

TEST_F(AnswerEditTest, TypingStopsAt255) {
    // 300 keys are sent and the last 45 have no effect; the text is neither wrapped nor replaced.
    QTest::keyClicks(field, QString(300, QLatin1Char('a')));
    EXPECT_EQ(field->text(), QString(255, QLatin1Char('A')));
    EXPECT_EQ(field->m_nTextLength, 255);
}

TEST_F(AnswerEditTest, NoContextMenu) {
    QTest::keyClicks(field, "ab");
    // Mouse and keyboard requests are separate reasons of the same event, so both are sent. An
    // ignored context menu event would travel on to the parent widget, which is why the acceptance
    // is checked as well as the absence of a popup.
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &mouse);
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &keyboard);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The owner's own context menu is not reached either.
    EXPECT_TRUE(mouse.isAccepted());
}

// The caret's pixels are those that differ between the caret at the start and at the end of the
// same text; the first run of differing columns is the caret at the start.
QRect CaretAtStart(CAnswerEdit& field) {
    // Both pictures show the same text and differ just in the caret, and the call leaves the caret
    // at the end of the text. Equal pictures, as when no caret is drawn, give a null rectangle.
    field.setCursorPosition(0);
    const QImage atStart = field.grab().toImage();
    field.setCursorPosition(static_cast<int>(field.text().size()));
    const QImage atEnd = field.grab().toImage();
    QRect box;
    bool inRun = false;
    for (int x = 0; x < atStart.width(); ++x) {
        bool column = false;
        for (int y = 0; y < atStart.height(); ++y)
            if (atStart.pixel(x, y) != atEnd.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
                column = true;
            }
        // Leading equal columns are skipped because no run has begun. If columns 2 to 9 differ and
        // column 10 does not, the scan stops at 10 with a box 8 wide, before the caret at the end
        // could be joined to it.
        if (inRun && !column)
            break;
        inRun = column;
    }
    return box;
}

TEST(AnswerEditCaret, SolidBlockEightByFifteenWhileFocused) {
    QWidget window;
    auto* field = new CAnswerEdit(ES_UPPERCASE | ES_AUTOHSCROLL, &window);
    field->setGeometry(10, 10, 300, 24);
    // Ten letters keep the two caret positions well apart. With an empty text both positions would
    // be the same and no pixel would differ.
    field->setText("AAAAAAAAAA");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    const QRect caret = CaretAtStart(*field);
    EXPECT_EQ(caret.size(), QSize(8, 15));
    // Leaving the field removes it.
    field->clearFocus();
    EXPECT_TRUE(CaretAtStart(*field).isNull());
}

// The window's paste command, not the line edit's own paste, gets the paste keys.
TEST(AnswerEditShortcut, PasteKeysReachTheWindowCommand) {
    // A line edit normally claims its paste keys by accepting the ShortcutOverride event, and a
    // shortcut of the window then never fires. The field has to let these keys pass, so both key
    // sequences must trigger the action and the text must stay empty.
    QMainWindow window;
    auto* field = new CAnswerEdit;
    window.setCentralWidget(field);
    int triggered = 0;
    auto* paste = new QAction(&window);
    paste->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    QObject::connect(paste, &QAction::triggered, [&] { ++triggered; });
    window.addAction(paste);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QGuiApplication::clipboard()->setText("abc");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(triggered, 2);
    EXPECT_EQ(field->text(), "");
    // Without such a command the field pastes by itself.
    paste->setEnabled(false);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "ABC");
}
} // namespace
