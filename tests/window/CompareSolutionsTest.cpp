// "Lösungen vergleichen" from the view: a second key read like an import, the differences and
// both results shown, and "Übernehmen" taking the key over as an import does.
#include "ViewFixture.h"
#include "tests/support/Win1252Bytes.h"

#include "base/Text.h"
#include "core/MarkReckonDoc.h"
#include "dialogs/CompareResource.h"
#include "dialogs/CompareSolutionsDlg.h"
#include "dialogs/ImportTestUtil.h"
#include "readers/ImportMemory.h"
#include "widgets/Dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableWidget>

namespace {
using namespace importtest;

// The two strings differ in the tenth question only, where the answer is E and the old key says A.
// This gives the 9 of 10 that the tests take as the result so far.
const char* const kAnswers = "ABCDEABCDE";
const char* const kOldKey = "ABCDEABCDA"; // 9 of 10

class CompareTest : public ViewTest {
protected:
    // Each test starts with an evaluated, unmodified sheet and an empty box record. The flag is
    // cleared after the fields are filled, and the box of the evaluation is taken away, so what a
    // test finds later comes from the comparison.
    void SetUp() override {
        ViewTest::SetUp();
        view.m_editAnswers->SetWindowText(W(kAnswers));
        view.m_editSolutions->SetWindowText(W(kOldKey));
        doc.SetModifiedFlag(FALSE);
        Scripted::ExpectBox(IDOK);
        ClickEvaluate();
        ASSERT_TRUE(view.m_bEvaluated);
        Scripted::TakeBoxes();
    }
    // Runs the command with `body` driving the live dialog.
    void Compare(std::function<void(CCompareSolutionsDlg*)> body) {
        // The driver has to be registered before the command opens the dialog, because the command
        // returns only when the dialog has closed. For the same reason the test bodies may capture
        // their locals by reference.
        OnNextDialog<CCompareSolutionsDlg>(std::move(body));
        view.OnCompareSolutions();
    }
    static std::string Label(CCompareSolutionsDlg* d, int id) {
        auto* l = qobject_cast<QLabel*>(d->GetDlgItem(id));
        return l ? l->text().toStdString() : "<none>";
    }
    // Joins the cells of a row with "|". The columns are question, answer, old key, new key, old
    // result and new result, so "4|D|D|A|richtig|falsch" is question 4, answered D, right before
    // and wrong now.
    static std::vector<std::string> Rows(CCompareSolutionsDlg* d) {
        auto* t = d->findChild<QTableWidget*>(QStringLiteral("differences"));
        std::vector<std::string> rows;
        for (int r = 0; t && r < t->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < t->columnCount(); ++c)
                row += (c ? "|" : "") + t->item(r, c)->text().toStdString();
            rows.push_back(row);
        }
        return rows;
    }
    static bool Checked(CCompareSolutionsDlg* d, int id) {
        auto* b = qobject_cast<QAbstractButton*>(d->GetDlgItem(id));
        return b && b->isChecked();
    }
    TempFiles files;
};

TEST_F(CompareTest, TextKeyShowsDifferencesBothResultsAndTakesItOver) {
    // The official key withdraws question 10 and changes question 4.
    const QString key = files.Write("amtlich.txt", "1 A\n2 B\n3 C\n4 A\n5 E\n6 A\n7 B\n8 C\n9 D\n10 *\n");
    Scripted::ExpectFileDialog(key);
    Compare([&](CCompareSolutionsDlg* d) {
        // There is nothing to take over before a comparison has been made, so the button must
        // start out disabled.
        EXPECT_FALSE(d->GetDlgItem(IDC_CMP_ACCEPT)->isEnabled());
        d->ClickButton(IDC_CMP_BROWSE);
        // Choosing a .txt file has to set the file type along with the name.
        EXPECT_TRUE(Checked(d, IDC_CMP_TEXT));
        d->ClickButton(IDC_CMP_COMPARE);
        EXPECT_EQ(Rows(d),
                  (std::vector<std::string>{"4|D|D|A|richtig|falsch", "10|E|A|*|falsch|nicht gewertet"}));
        EXPECT_EQ(Label(d, IDC_CMP_LENGTHS), "Fragen mit Unterschied: 2.");
        EXPECT_EQ(Label(d, IDC_CMP_OLD), "bisher: ERGEBNIS:   9 von  10 richtig (= 90.00%).");
        // Question 4 is now wrong and question 10, marked with a star, is no longer counted: 9
        // right less 1 gives 8, and 10 questions less 1 gives 9. 8 / 9 is 88.89 %, and the
        // difference line reads -1 for both numbers.
        EXPECT_EQ(Label(d, IDC_CMP_NEW), "neu: ERGEBNIS:   8 von   9 richtig (= 88.89%).");
        EXPECT_EQ(Label(d, IDC_CMP_DELTA), "Unterschied: -1 Punkt, -1 gewertete Frage");
        ASSERT_TRUE(d->GetDlgItem(IDC_CMP_ACCEPT)->isEnabled());
        Scripted::ExpectBox(IDYES);
        d->ClickButton(IDC_CMP_ACCEPT);
    });
    // The confirmation is the last box shown. Its text speaks of an import because taking the key
    // over goes the way of one.
    const Scripted::Box& question = Scripted::Boxes().back();
    EXPECT_EQ(question.caption, "Bist du sicher?");
    EXPECT_EQ(question.style, MB_ICONQUESTION | MB_YESNO);
    EXPECT_NE(question.text.find("Es wurden 10 Fragen importiert"), std::string::npos);
    // The same change as an import: the field, the document, the evaluation withdrawn.
    EXPECT_EQ(Text(IDC_SOLUTIONS), "ABCAEABCD*");
    EXPECT_EQ(doc.m_data.m_strSolutions, "ABCAEABCD*");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(view.m_bEvaluated);
    EXPECT_EQ(RememberedFolder(FolderOf::Comparison), QFileInfo(key).absolutePath());
}

TEST_F(CompareTest, NeinAndSchliessenLeaveTheSheetAsItWas) {
    // The new key equals the given answers, so only question 10 changes, from wrong to right: one
    // point more with the same number of counted questions.
    const QString key = files.Write("amtlich.txt", "ABCDEABCDE");
    Compare([&](CCompareSolutionsDlg* d) {
        Edit(d, IDC_CMP_FILE)->setText(key);
        d->ClickButton(IDC_CMP_COMPARE);
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"10|E|A|E|falsch|richtig"}));
        EXPECT_EQ(Label(d, IDC_CMP_DELTA), "Unterschied: +1 Punkt, 0 gewertete Fragen");
        Scripted::ExpectBox(IDNO);
        d->ClickButton(IDC_CMP_ACCEPT);
        // Answering No returns to the open dialog and does not close it. The sheet is compared
        // with its old state only after the dialog has been left.
        EXPECT_TRUE(d->isVisible());
        d->ClickButton(IDCANCEL);
    });
    EXPECT_EQ(Text(IDC_SOLUTIONS), kOldKey);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(view.m_bEvaluated);
}

TEST_F(CompareTest, HtmlTableWithTheImportsChoicesAndALongerKey) {
    // Group B of this table is the key read backwards: twelve questions, two more than the sheet's.
    const std::string keyA = "DCBAEDCBAEDC";
    // Six rows by two columns hold the twelve questions. The dialog is given the same 6 and 2
    // further down, as the reader needs the layout to put the questions in order.
    const QString table = files.Write("tabelle.htm", Table(keyA, 6, 2));
    Compare([&](CCompareSolutionsDlg* d) {
        // Real key events are used here because the file type is set when Tab leaves the name
        // field. That needs an active dialog with the focus in this field, so both are made sure
        // of first.
        QApplication::setActiveWindow(d); // the form's window was active before
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        Edit(d, IDC_CMP_FILE)->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), Edit(d, IDC_CMP_FILE));
        QTest::keyClicks(Edit(d, IDC_CMP_FILE), table);
        QTest::keyClick(Edit(d, IDC_CMP_FILE), Qt::Key_Tab); // the type follows the name
        EXPECT_TRUE(Checked(d, IDC_CMP_HTML));
        EXPECT_TRUE(d->GetDlgItem(IDC_CMP_GROUP_B)->isEnabled());
        d->ClickButton(IDC_CMP_GROUP_B);
        Edit(d, IDC_CMP_TABLE_ROWS)->setText("6");
        Edit(d, IDC_CMP_TABLE_COLUMNS)->setText("2");
        d->ClickButton(IDC_CMP_COMPARE);
        EXPECT_EQ(d->m_strNewKey, "CDEABCDEABCD");
        EXPECT_EQ(Label(d, IDC_CMP_LENGTHS),
                  "Fragen mit Unterschied: 12. Nur im neuen Schlüssel: Frage 11 bis 12.");
        const std::vector<std::string> rows = Rows(d);
        // The first ten letters of the new key differ from the old one in each place, and
        // questions 11 and 12 exist in the new key alone, which makes 12 rows.
        ASSERT_EQ(rows.size(), 12u);
        // Question 11 has no answer, and the old key has no entry for it, shown as "-" for both
        // key and result. Under the new key a missing answer counts as wrong.
        EXPECT_EQ(rows[10], "11||-|C|-|falsch");
        d->ClickButton(IDCANCEL);
    });
}

TEST_F(CompareTest, SheetAsSecondKeyAndItsOwnFolder) {
    CMarkReckonDoc other;
    // Answers and solutions differ on purpose, so the key that is read shows which of the two was
    // taken from the sheet.
    other.m_data.m_strAnswers = "EEEE";
    other.m_data.m_strSolutions = "ABCDEABC";
    const QString path = files.Path("freund.mrk");
    ASSERT_TRUE(other.OnSaveDocument(path));
    Scripted::ExpectFileDialog(path);
    Compare([&](CCompareSolutionsDlg* d) {
        d->ClickButton(IDC_CMP_BROWSE);
        EXPECT_TRUE(Checked(d, IDC_CMP_SHEET));
        EXPECT_FALSE(d->GetDlgItem(IDC_CMP_GROUP_A)->isEnabled());
        d->ClickButton(IDC_CMP_COMPARE);
        EXPECT_EQ(d->m_strNewKey, "ABCDEABC"); // its solutions, not its answers
        EXPECT_EQ(Label(d, IDC_CMP_LENGTHS),
                  "Fragen mit Unterschied: 2. Nur im bisherigen Schlüssel: Frage 9 bis 10.");
        // The shorter key agrees with the first eight answers, giving 8 of 8 against 9 of 10
        // before: one point and two counted questions less.
        EXPECT_EQ(Label(d, IDC_CMP_DELTA), "Unterschied: -1 Punkt, -2 gewertete Fragen");
        d->ClickButton(IDCANCEL);
    });
    // The next comparison starts in that folder; the import keeps its own.
    Scripted::ExpectFileDialog(std::nullopt);
    Compare([](CCompareSolutionsDlg* d) {
        d->ClickButton(IDC_CMP_BROWSE);
        d->ClickButton(IDCANCEL);
    });
    // The first entry is the dialog that picked the sheet, the second the one opened by the new
    // comparison. The folder for solutions must still be empty, as no import has taken place.
    ASSERT_EQ(Scripted::FileDialogs().size(), 2u);
    EXPECT_EQ(Scripted::FileDialogs()[1].initialDir, QFileInfo(path).absolutePath());
    EXPECT_EQ(RememberedFolder(FolderOf::Solutions), "");
}

TEST_F(CompareTest, EqualKeysSayTheyAreEqual) {
    // The file holds exactly the sheet's own key, so there are no rows, and the differences must
    // read as plain zeros without a sign.
    const QString key = files.Write("gleich.txt", kOldKey);
    Compare([&](CCompareSolutionsDlg* d) {
        Edit(d, IDC_CMP_FILE)->setText(key);
        d->ClickButton(IDC_CMP_COMPARE);
        EXPECT_TRUE(Rows(d).empty());
        EXPECT_EQ(Label(d, IDC_CMP_LENGTHS), "Die beiden Schlüssel sind gleich.");
        EXPECT_EQ(Label(d, IDC_CMP_DELTA), "Unterschied: 0 Punkte, 0 gewertete Fragen");
        d->ClickButton(IDCANCEL);
    });
}

// Each failure gets its box and leaves the dialog as it was, with nothing to take over.
TEST_F(CompareTest, FailuresAreReportedAndNothingCanBeTakenOver) {
    const QString empty = files.Write("leer.txt", "xyz 123\n");
    Compare([&](CCompareSolutionsDlg* d) {
        // Each box is scripted just before the click that raises it. The four clicks go from no
        // name through a missing file and a text without usable letters to a sheet that cannot be
        // read.
        Scripted::ExpectBox(IDOK);
        d->ClickButton(IDC_CMP_COMPARE); // no file
        Edit(d, IDC_CMP_FILE)->setText(files.Path("fehlt.txt"));
        Scripted::ExpectBox(IDOK);
        d->ClickButton(IDC_CMP_COMPARE);
        Edit(d, IDC_CMP_FILE)->setText(empty);
        Scripted::ExpectBox(IDOK);
        d->ClickButton(IDC_CMP_COMPARE);
        Edit(d, IDC_CMP_FILE)->setText(files.Path("kaputt.mrk"));
        // The name is entered before the file exists, which works because the file is read at the
        // click on compare.
        files.Write("kaputt.mrk", "\x05"
                                  "AB");
        Scripted::ExpectBox(IDOK);
        d->ClickButton(IDC_CMP_COMPARE);
        EXPECT_FALSE(d->GetDlgItem(IDC_CMP_ACCEPT)->isEnabled());
        EXPECT_TRUE(Rows(d).empty());
        d->ClickButton(IDCANCEL);
    });
    // The boxes are in the order of the clicks, so the index tells which failure each one belongs
    // to.
    std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "Du hast keine Datei ausgewählt, aus der die Daten importiert werden sollen.");
    EXPECT_EQ(boxes[0].caption, "Fehler");
    EXPECT_NE(boxes[1].text.find("fehlt.txt"), std::string::npos);
    EXPECT_EQ(boxes[1].style, MB_ICONSTOP | MB_OK);
    EXPECT_EQ(boxes[2].caption, "Achtung!");
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(boxes[2].text.rfind("Es wurden keine Daten gefunden", 0), 0u);
    EXPECT_EQ(boxes[3].style, MB_ICONSTOP | MB_OK);
    EXPECT_EQ(Text(IDC_SOLUTIONS), kOldKey);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CompareTest, KeyLongerThanASheetCanHoldIsCut) {
    // An HTML table may hold more questions than a sheet; a text key stops at 255 by itself.
    const QString key = files.Write("lang.htm", Table(std::string(300, 'B'), 50, 6));
    Compare([&](CCompareSolutionsDlg* d) {
        Edit(d, IDC_CMP_FILE)->setText(key);
        Edit(d, IDC_CMP_TABLE_ROWS)->setText("50");
        Scripted::ExpectBox(IDOK);
        d->ClickButton(IDC_CMP_COMPARE);
        // Of the 300 questions read, the first 255 remain. The notice comes before the comparison
        // is shown, and the cut key is the one that is taken over afterwards.
        EXPECT_EQ(d->m_strNewKey, std::string(255, 'B'));
        Scripted::ExpectBox(IDYES);
        d->ClickButton(IDC_CMP_ACCEPT);
    });
    // The first box is the notice about the cut, as the fixture has emptied the record; the
    // question before taking over comes after it.
    EXPECT_EQ(Scripted::Boxes().front().text,
              "Der zweite Schlüssel hat 300 Fragen; verglichen werden die ersten 255.");
    EXPECT_EQ(doc.m_data.m_strSolutions, std::string(255, 'B'));
}

TEST_F(CompareTest, OpensWithTheLastAcceptedImportChoices) {
    // The choices are stored before the command runs, because the dialog has to show them as soon
    // as it opens, without a file having been chosen.
    SaveImportChoices({0, {1, TRUE, FALSE, 20, 5}});
    Compare([](CCompareSolutionsDlg* d) {
        EXPECT_TRUE(Checked(d, IDC_CMP_HTML));
        EXPECT_TRUE(Checked(d, IDC_CMP_GROUP_B));
        EXPECT_TRUE(Checked(d, IDC_CMP_PRELIMINARY));
        EXPECT_FALSE(Checked(d, IDC_CMP_COLUMNWISE));
        // The qualified name is needed because the fixture has a Text of its own, which takes just
        // a control id and hides the one for dialogs.
        EXPECT_EQ(importtest::Text(d, IDC_CMP_TABLE_ROWS), "20");
        EXPECT_EQ(importtest::Text(d, IDC_CMP_TABLE_COLUMNS), "5");
        d->ClickButton(IDCANCEL);
    });
}
} // namespace
