// The frame's command vocabulary as the user sees it: menus, keys, toolbar, status bar, About box.
#include "FrameFixture.h"

#include "window/AboutDlg.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

namespace {
// What the menu shows: the text, and the key of the first shortcut where the text names none.
QStringList Entries(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        // Hidden actions are left out, so an expected list names just what a user can see in the
        // open menu.
        if (!a->isVisible())
            continue;
        QString shown = a->text();
        // A text that already holds a tab carries its own key name, and adding the shortcut again
        // would show the key twice. NativeText gives the key name in the user's language: "&Neu"
        // with Ctrl+N reads "&Neu", a tab, then "Strg+N".
        if (!a->shortcut().isEmpty() && !shown.contains(QLatin1Char('\t')))
            shown += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::NativeText);
        // A separator turns into "-" whatever its text, so the grouping of a menu is compared
        // along with its entries.
        out << (a->isSeparator() ? QStringLiteral("-") : shown);
    }
    return out;
}

// Whole lists are compared, so an added, missing or moved entry fails as surely as a changed text.
// The ampersands count too, since they set the Alt letters.
TEST_F(FrameTest, MenusReadAsTheResource) {
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Datei", "&Tools", "&Ansicht", "&?"}));
    // SetUp removes the recent files before the frame is built. Otherwise this list could depend
    // on what an earlier run had opened.
    EXPECT_EQ(Entries(frame->GetMenu(0)),
              (QStringList{"&Neu\tStrg+N", "Ö&ffnen...\tStrg+O", "S&peichern\tStrg+S", "Speichern &unter...",
                           "-", "&Drucken...\tStrg+P", "&Auswertung ansehen", "Drucker&einrichtung...", "-",
                           "Letzte Datei", "-", "&Beenden"}));
    EXPECT_EQ(
        Entries(frame->GetMenu(1)),
        (QStringList{"&Gesamtpunkte berechnen\tF2", "&Antworten importieren...\tF3",
                     "&Lösungen importieren...\tF4", "Lösungen &vergleichen...", "&Note berechnen...\tF5",
                     "G&ruppenauswertung...", "-", "Text ein&fügen\tStrg+V"}));
    EXPECT_EQ(Entries(frame->GetMenu(2)), (QStringList{"&Symbolleiste", "S&tatusleiste"}));
    EXPECT_EQ(Entries(frame->GetMenu(3)), (QStringList{"Inf&o über MarkReckon..."}));
}

// The two checks work together. The table has 18 different keys and each must have exactly one
// owner; with a total of 18 bindings on the frame there is no room for a key the table leaves out.
// A key held by two actions matters because Qt treats it as ambiguous and triggers neither.
TEST_F(FrameTest, EveryAcceleratorBelongsToOneCommand) {
    const std::vector<std::pair<const char*, int>> table = {
        {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+N", ID_FILE_NEW},
        {"Ctrl+O", ID_FILE_OPEN},
        {"Ctrl+P", ID_FILE_PRINT},
        {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+V", ID_EDIT_PASTE},
        {"Alt+Backspace", ID_EDIT_UNDO},
        {"Shift+Del", ID_EDIT_CUT},
        {"F2", ID_TOOLS_TOTALSCORE},
        {"F3", ID_TOOLS_IMPORT_ANSWERS},
        {"F4", ID_TOOLS_IMPORT_SOLUTIONS},
        {"F5", ID_TOOLS_GRADE},
        {"F6", ID_NEXT_PANE},
        {"Shift+F6", ID_PREV_PANE},
        {"Ctrl+Ins", ID_EDIT_COPY},
        {"Shift+Ins", ID_EDIT_PASTE},
        {"Ctrl+X", ID_EDIT_CUT},
        {"Ctrl+Z", ID_EDIT_UNDO},
    };
    int bound = 0;
    // Shortcuts are counted, not actions, because one command may have several: ID_EDIT_COPY has
    // both Ctrl+C and Ctrl+Ins and so adds two.
    for (QAction* a : frame->actions())
        bound += static_cast<int>(a->shortcuts().size());
    // This number has to move with the table above whenever an accelerator is added or dropped.
    EXPECT_EQ(bound, 18);
    for (const auto& [key, id] : table) {
        QKeySequence seq(QString::fromLatin1(key));
        std::vector<int> owners;
        for (QAction* a : frame->actions())
            if (a->shortcuts().contains(seq))
                owners.push_back(a->data().toInt());
        // Comparing with a list of one catches all three failures: no owner, a second owner, or
        // the wrong command.
        EXPECT_EQ(owners, std::vector<int>{id}) << key;
    }
}

// RecordingFrame returns after noting a command aimed at the view, so the keys prove the way from
// field to command and no dialog opens. The last step, from command to view method, is therefore
// checked separately on the command table.
TEST_F(FrameTest, ToolKeysReachTheViewHandlersFromTheForm) {
    QWidget* answers = Field(IDC_ANSWERS);
    answers->setFocus();
    for (auto key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
        QTest::keyClick(answers, key);
    // The order counts as well: the commands must arrive as F2, F3, F4, F5 were pressed, one per
    // key.
    EXPECT_EQ(frame->commands, (std::vector<int>{ID_TOOLS_TOTALSCORE, ID_TOOLS_IMPORT_ANSWERS,
                                                 ID_TOOLS_IMPORT_SOLUTIONS, ID_TOOLS_GRADE}));
    using V = CMarkReckonView;
    // These handlers do not run in this test; just the table's pointers are compared.
    EXPECT_EQ(FindCommand(ID_TOOLS_TOTALSCORE)->viewHandler, &V::OnTotalScore);
    EXPECT_EQ(FindCommand(ID_TOOLS_IMPORT_ANSWERS)->viewHandler, &V::OnImportAnswers);
    EXPECT_EQ(FindCommand(ID_TOOLS_IMPORT_SOLUTIONS)->viewHandler, &V::OnImportSolutions);
    EXPECT_EQ(FindCommand(ID_TOOLS_GRADE)->viewHandler, &V::OnGradeCalc);
    EXPECT_EQ(FindCommand(ID_EDIT_PASTE)->viewHandler, &V::OnEditPaste);

    // From the comment field and from a button as well.
    frame->commands.clear();
    Field(IDC_COMMENT)->setFocus();
    QTest::keyClick(Field(IDC_COMMENT), Qt::Key_F5);
    Field(IDC_EVALUATE)->setFocus();
    QTest::keyClick(Field(IDC_EVALUATE), Qt::Key_F2);
    EXPECT_EQ(frame->commands, (std::vector<int>{ID_TOOLS_GRADE, ID_TOOLS_TOTALSCORE}));
}

// A plain Qt text field claims Ctrl+V and Shift+Ins for itself before any shortcut is matched. It
// would then paste on its own and the command list would stay empty, so two noted commands show
// that the answers field lets both keys through.
TEST_F(FrameTest, PasteKeysReachThePasteCommandInAnAnswerField) {
    QGuiApplication::clipboard()->setText("A\nB");
    QWidget* answers = Field(IDC_ANSWERS);
    answers->setFocus();
    QTest::keyClick(answers, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(answers, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(frame->commands, (std::vector<int>{ID_EDIT_PASTE, ID_EDIT_PASTE}));
}

// One key press in the comment field and the state expected after it. The field always starts with
// "Hallo" typed in and the clipboard with "vorher".
struct EditKeyCase {
    // Serves as the test's name suffix too, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    // Copy and cut need a selection to work on; the undo cases go without one.
    bool selectAll;
    const char* fieldAfter;
    // "vorher" here means that the key must leave the clipboard alone.
    const char* clipboardAfter;
};

// GoogleTest finds this function through the argument's namespace, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const EditKeyCase& c, std::ostream* os) {
    *os << c.name;
}

// As FrameTest is the base, SetUp and TearDown run for each parameter, and no case inherits text
// or undo history from the one before.
class FieldKeysTest : public FrameTest, public ::testing::WithParamInterface<EditKeyCase> {};

// Copy, cut and undo have no handler of the program's: the focused field does its own.
TEST_P(FieldKeysTest, ReachTheFocusedField) {
    const EditKeyCase& c = GetParam();
    auto* comment = qobject_cast<QLineEdit*>(Field(IDC_COMMENT));
    ASSERT_NE(comment, nullptr);
    // The clipboard outlives a single test, so it gets a known text first; otherwise a leftover
    // "Hallo" could make a failed copy look right.
    QGuiApplication::clipboard()->setText("vorher");
    comment->setFocus();
    // The text is typed, not set, because QLineEdit::setText clears the undo history and the undo
    // cases would have nothing to take back.
    QTest::keyClicks(comment, "Hallo");
    if (c.selectAll)
        comment->selectAll();
    QTest::keyClick(comment, c.key, c.mods);
    EXPECT_EQ(comment->text().toStdString(), c.fieldAfter);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboardAfter);
}

// Two keys for each of copy, cut and undo. For Ctrl+X: "Hallo" is typed and selected, the key
// empties the field, and the clipboard changes from "vorher" to "Hallo".
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldKeysTest,
    ::testing::Values(EditKeyCase{"CtrlC", Qt::Key_C, Qt::ControlModifier, true, "Hallo", "Hallo"},
                      EditKeyCase{"CtrlInsert", Qt::Key_Insert, Qt::ControlModifier, true, "Hallo", "Hallo"},
                      EditKeyCase{"CtrlX", Qt::Key_X, Qt::ControlModifier, true, "", "Hallo"},
                      EditKeyCase{"ShiftDelete", Qt::Key_Delete, Qt::ShiftModifier, true, "", "Hallo"},
                      // Undo takes back the typing; a plain backspace would leave "Hall".
                      EditKeyCase{"CtrlZ", Qt::Key_Z, Qt::ControlModifier, false, "", "vorher"},
                      EditKeyCase{"AltBackspace", Qt::Key_Backspace, Qt::AltModifier, false, "", "vorher"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(FrameTest, PaneKeysChangeNothing) {
    QWidget* answers = Field(IDC_ANSWERS);
    answers->setFocus();
    QTest::keyClick(answers, Qt::Key_F6);
    QTest::keyClick(answers, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), answers);
    EXPECT_FALSE(Doc()->IsModified());
    // The keys do arrive as commands, so the unchanged focus and document above are not just the
    // result of dead keys.
    EXPECT_EQ(frame->commands, (std::vector<int>{ID_NEXT_PANE, ID_PREV_PANE}));
}

TEST_F(FrameTest, ToolbarHoldsTheButtonsInOrderWithTooltipsAndPrompts) {
    std::vector<std::pair<int, std::string>> got;
    // Separators carry no command, so they are noted as id 0 with an empty tooltip and keep their
    // place in the order.
    for (QAction* a : frame->GetToolBar()->actions())
        got.emplace_back(a->isSeparator() ? 0 : a->data().toInt(),
                         a->isSeparator() ? "" : a->toolTip().toStdString());
    std::vector<std::pair<int, std::string>> want = {
        {ID_FILE_NEW, "Neu"},
        {ID_FILE_OPEN, "Öffnen"},
        {ID_FILE_SAVE, "Speichern"},
        {0, ""},
        {ID_TOOLS_TOTALSCORE, "Gesamtpunktzahl berechnen"},
        {ID_TOOLS_IMPORT_ANSWERS, "Antworten importieren"},
        {ID_TOOLS_IMPORT_SOLUTIONS, "Lösungen importieren"},
        {ID_TOOLS_COMPARE_SOLUTIONS, "Lösungen vergleichen"},
        {ID_TOOLS_GRADE, "Note berechnen"},
        {0, ""},
        {ID_FILE_PRINT, "Auswertung drucken"},
        {ID_FILE_PRINT_PREVIEW, "Auswertung ansehen"},
        {ID_APP_ABOUT, "Info"},
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(Action(ID_FILE_OPEN)->statusTip(), "Öffnet ein bestehendes Dokument.");
    EXPECT_EQ(Action(ID_TOOLS_GRADE)->statusTip(), "Berechnet die erzielte schriftliche Note.");
    EXPECT_EQ(
        Action(ID_TOOLS_COMPARE_SOLUTIONS)->statusTip(),
        "Vergleicht die Lösungen mit einem zweiten Schlüssel und zeigt, was sich für dein Ergebnis ändert.");
    for (QAction* a : frame->GetToolBar()->actions())
        if (!a->isSeparator()) {
            // An icon without an image yields a null pixmap, which would leave a blank button.
            EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->toolTip().toStdString();
        }
    QToolBar* bar = frame->GetToolBar();
    EXPECT_TRUE(bar->isMovable());
    EXPECT_TRUE(bar->isFloatable());
    EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
}

TEST_F(FrameTest, StatusBarShowsReadyAndThePromptUnderThePointer) {
    EXPECT_EQ(frame->IdlePane()->text(), "Bereit");
    EXPECT_TRUE(frame->IdlePane()->isVisible());
    // What a toolbar button or a menu entry does while the pointer rests on it.
    Action(ID_FILE_NEW)->showStatusText(frame->GetToolBar());
    // QStatusBar hides its normal widgets while a temporary message is shown, which is why the
    // idle pane must vanish here.
    EXPECT_EQ(frame->statusBar()->currentMessage(), "Erstellt ein neues Dokument.");
    EXPECT_FALSE(frame->IdlePane()->isVisible());
    // An empty tip is what Qt sends when the pointer leaves. The main window passes it to the
    // status bar as an empty message, and the idle pane comes back.
    QStatusTipEvent gone{QString()};
    QApplication::sendEvent(frame.get(), &gone);
    EXPECT_TRUE(frame->IdlePane()->isVisible());
}

TEST_F(FrameTest, ViewMenuTogglesBarsWithCheckMarks) {
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        // The cast gives both branches a common type; a QToolBar pointer and a QStatusBar pointer
        // have none that the conditional operator would find.
        QWidget* bar =
            id == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(frame->GetToolBar()) : frame->statusBar();
        QAction* toggle = Action(id);
        EXPECT_TRUE(toggle->isChecked());
        toggle->trigger();
        // isHidden reports the bar's own hidden state, while isVisible would also depend on the
        // window around it.
        EXPECT_TRUE(bar->isHidden()) << id;
        EXPECT_FALSE(toggle->isChecked());
        toggle->trigger();
        EXPECT_FALSE(bar->isHidden()) << id;
        EXPECT_TRUE(toggle->isChecked());
        // The third trigger leaves the bar hidden on purpose, so that the restart below has a
        // state it could wrongly bring back.
        toggle->trigger();
    }
    // Hidden bars are not remembered: the next start shows both.
    frame.reset();
    // The new frame also needs its document, because TearDown reaches for the active one.
    frame = std::make_unique<RecordingFrame>();
    frame->OnNewDocumentAtStart();
    frame->show();
    EXPECT_FALSE(frame->GetToolBar()->isHidden());
    EXPECT_FALSE(frame->statusBar()->isHidden());
    EXPECT_TRUE(Action(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(Action(ID_VIEW_STATUS_BAR)->isChecked());
}

TEST_F(FrameTest, PrintCommandsFollowTheViewAndReachTheFrame) {
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
        EXPECT_FALSE(Action(id)->isEnabled());
    EXPECT_TRUE(Action(ID_FILE_PRINT_SETUP)->isEnabled());
    // Triggering a disabled QAction does nothing, so the count stays at 0 and the later check for
    // exactly 1 holds.
    Action(ID_FILE_PRINT)->trigger();
    EXPECT_EQ(frame->prints, 0);

    // The flag is set by hand to save a real evaluation. Setting a member notifies nobody, so the
    // signal has to follow before the actions are checked.
    View()->m_bEvaluated = TRUE;
    emit View()->commandStateChanged();
    EXPECT_TRUE(Action(ID_FILE_PRINT)->isEnabled());
    EXPECT_TRUE(Action(ID_FILE_PRINT_PREVIEW)->isEnabled());
    // Print goes by key and the other two by action. Print commands are not stopped at the note:
    // the base frame handles them and calls the overridden methods, which just count.
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_P, Qt::ControlModifier);
    Action(ID_FILE_PRINT_PREVIEW)->trigger();
    Action(ID_FILE_PRINT_SETUP)->trigger();
    EXPECT_EQ(frame->prints, 1);
    EXPECT_EQ(frame->previews, 1);
    EXPECT_EQ(frame->printSetups, 1);
}

TEST_F(FrameTest, AboutBoxShowsNameVersionAndIcon) {
    QString caption;
    QStringList texts;
    bool iconShown = false;
    QSize size;
    // The hook receives the dialog while it is open, copies what the checks need, and presses OK
    // so that trigger() can return. If it never ran, caption and texts would stay empty and the
    // checks would fail.
    PushModalHook([&](CDialog* dlg) {
        caption = dlg->windowTitle();
        size = dlg->size();
        for (QLabel* label : dlg->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
            if (!label->pixmap().isNull())
                iconShown = true;
        }
        dlg->ClickButton(IDOK);
    });
    Action(ID_APP_ABOUT)->trigger();
    EXPECT_EQ(caption, "Info über MarkReckon");
    EXPECT_TRUE(texts.contains("MarkReckon, Version 2.5"));
    EXPECT_TRUE(
        texts.contains("Programm zum Ermitteln von erreichten Punktzahlen bei IMPP-Prüfungen und Klausuren\n"
                       "(mit integriertem Notenrechner)."));
    EXPECT_TRUE(iconShown);
    // The expected size is given in dialog units and converted by a second About box, so the check
    // follows the dialog's font instead of fixed pixels.
    CAboutDlg probe;
    EXPECT_EQ(size, probe.MapDialogRect(0, 0, 250, 178).size());
}
} // namespace

namespace {
// The prompt of the entry under the pointer, greyed entries included, as the toolbar shows it.
TEST_F(FrameTest, MenuEntriesShowTheirPromptAlsoWhenGreyed) {
    struct Case {
        int menu;
        int id;
        bool enabled;
        const char* prompt;
    };
    // The focus goes to the view itself and away from the answers field; the paste case below
    // expects a greyed entry in this state.
    View()->setFocus();
    for (const Case& c : {Case{0, ID_FILE_NEW, true, "Erstellt ein neues Dokument."},
                          Case{0, ID_FILE_SAVE, false, "Speichert das aktive Dokument."},
                          Case{0, ID_FILE_PRINT, false, "Druckt eine ausführliche Auswertung."},
                          Case{0, ID_FILE_PRINT_PREVIEW, false, "Zeigt eine ausführliche Auswertung an."},
                          Case{0, ID_FILE_MRU_FILE1, false, "Öffnet dieses Dokument."},
                          Case{1, ID_EDIT_PASTE, false, "Fügt Text aus der Zwischenablage ein."},
                          Case{1, ID_TOOLS_GRADE, true, "Berechnet die erzielte schriftliche Note."}}) {
        QMenu* menu = frame->GetMenu(c.menu);
        // popup returns at once, unlike exec, so the test can go on to move the pointer. The wait
        // after it makes sure the menu is on screen first.
        menu->popup(frame->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* action = Action(c.id);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.id;
        const QPoint at = menu->actionGeometry(action).center();
        // Two moves one pixel apart make sure the menu sees the pointer in motion, even if it
        // already rested on that spot.
        QTest::mouseMove(menu, at - QPoint(0, 1));
        QTest::mouseMove(menu, at);
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), c.prompt) << c.id;
        // Closing the menu brings "Bereit" back.
        menu->hide();
        EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty()) << c.id;
        EXPECT_TRUE(frame->IdlePane()->isVisible()) << c.id;
    }
    // From a greyed entry to an enabled one: that one's prompt.
    QMenu* file = frame->GetMenu(0);
    file->popup(frame->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // Here the menu stays open between the moves, so the greyed entry's prompt has to be replaced
    // directly, without the clearing that closing the menu brings.
    QTest::mouseMove(file, file->actionGeometry(Action(ID_FILE_SAVE)).center());
    QTest::mouseMove(file, file->actionGeometry(Action(ID_FILE_NEW)).center());
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), "Erstellt ein neues Dokument.");
    file->hide();
}
} // namespace
