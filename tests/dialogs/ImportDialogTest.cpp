/*
 * Drives the import dialog through its buttons, fields and keys and checks what it shows, hands
 * back and stores. A test queues the answers for message boxes and file dialogs first, then gives
 * Run a body that acts on the open dialog while DoModal blocks; the body has to end the dialog
 * itself. Afterwards the recorded boxes are compared with the expected texts and, where settings
 * matter, the stored search scheme is read back. Input files are written on the spot, with letters
 * picked so that a wrong group, order or scheme gives a different result.
 */
#include "ImportTestUtil.h"
#include "tests/support/Win1252Bytes.h"

#include "base/Text.h"
#include "dialogs/ImportSolutionsDlg.h"
#include "readers/ImportResource.h"
#include "support/Scripted.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace importtest;

namespace {
// These controls are usable in HTML mode and disabled in text mode. HtmlSettingsEnabled walks this
// list, so a control that follows the mode is checked only if its id is here.
const int kHtmlSettings[] = {IDC_GROUP_A,       IDC_GROUP_B,       IDC_PRELIMINARY,
                             IDC_COLUMNWISE,    IDC_TABLE_ROWS,    IDC_TABLE_ROWS_LABEL,
                             IDC_SEARCH_SCHEME, IDC_TABLE_COLUMNS, IDC_TABLE_COLUMNS_LABEL,
                             IDC_GROUP_MARKER,  IDC_START_CODON,   IDC_STOP_CODON};

const char* const kNoFile = "Du hast keine Datei ausgewählt, aus der die Daten importiert werden sollen.";
const char* const kNothingToAccept = "Es sind keine Daten vorhanden, die übernommen werden könnten.\nHast du "
                                     "auch den Button 'Importieren' gedrückt?";
const char* const kNoData =
    "Es wurden keine Daten gefunden, die importiert werden könnten.\nWenn du versucht hast, eine HTML-Datei "
    "zu "
    "importieren,\nkönnte es sein, daß das Problem durch anpassen des Such-Schemas\nbehoben werden kann.";
const char* const kTooLong = "Bitte gib nicht mehr als 255 Zeichen ein.";

// The number is part of the text, so comparing a box with Question(255) also proves how many
// letters the dialog counted when it asked.
std::string Question(int n) {
    return "Es wurden " + std::to_string(n) +
           " Fragen importiert. Sollen diese jetzt übernommen\nwerden (die bisherigen Daten werden dabei "
           "überschrieben)?";
}

// An id that is missing or belongs to something other than a button also gives false, so only a
// true result proves that the control exists.
bool Checked(CWndHost* host, int id) {
    auto* b = qobject_cast<QAbstractButton*>(host->GetDlgItem(id));
    return b && b->isChecked();
}

// True only if all listed controls are in the given state. With some enabled and some disabled the
// result is false for either argument, so passing false asks for "all disabled" and is not the
// negation of passing true.
bool HtmlSettingsEnabled(CWndHost* host, bool enabled) {
    for (int id : kHtmlSettings)
        if (host->GetDlgItem(id)->isEnabled() != enabled)
            return false;
    return true;
}

// The answer must be queued before the click, because the click opens the file dialog and needs it
// there and then. An empty optional plays a user who cancels.
void Choose(CImportSolutionsDlg* dlg, std::optional<QString> path) {
    Scripted::ExpectFileDialog(std::move(path));
    dlg->ClickButton(IDC_IMPORT_BROWSE);
}

// Builds the 108 letters of an 18 by 6 table. The q / 7 term shifts the pattern after every seven
// letters: q = 6 gives 30 % 6 = 0 and q = 7 gives 36 % 6 = 0, both 'A'. Without it the pattern
// would repeat every 6 letters, and as 18 is a multiple of 6 all six columns would be alike, so
// swapped columns would go unnoticed.
std::string Key108() {
    std::string key;
    for (int q = 0; q < 108; ++q)
        key += "ABCDE*"[(q * 5 + q / 7) % 6];
    return key;
}

// GoogleTest builds a new fixture for each test, so these members start afresh every time. Several
// Run calls within one test share them, which lets a later opening find a scheme that an earlier
// one stored.
class ImportDialog : public ::testing::Test {
protected:
    // Runs the dialog with `body` driving it and returns how it ended.
    int Run(std::function<void(CImportSolutionsDlg*)> body, CWin1252String* imported = nullptr) {
        // The body is registered before DoModal, which does not return until the dialog has ended.
        // A body that neither cancels nor completes an accept would leave the test hanging here.
        OnNextDialog<CImportSolutionsDlg>(std::move(body));
        CImportSolutionsDlg dlg;
        int result = dlg.DoModal();
        if (imported)
            *imported = dlg.m_strImported;
        return result;
    }
    // Taking the boxes also empties the record, so each call returns only what appeared since the
    // last one. Tests that look at Scripted::Boxes() instead leave the record as it is.
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const Scripted::Box& b : Scripted::TakeBoxes())
            texts.push_back(b.text);
        return texts;
    }

    IsolatedSettings m_settings;
    TempFiles m_files;
    const SearchScheme m_defaults = GetDefaultSearchScheme();
};
} // namespace

// The dialog opens in text mode with the scheme fields filled but disabled. That differs from a
// later click on the text radio button, which empties those fields.
TEST_F(ImportDialog, OpensInTextModeWithTheTableDefaults) {
    EXPECT_EQ(Run([&](CImportSolutionsDlg* dlg) {
                  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Lösungen importieren"));
                  EXPECT_EQ(Text(dlg, IDC_IMPORT_FILE), "");
                  EXPECT_EQ(dlg->focusWidget(), Edit(dlg, IDC_IMPORT_FILE));
                  EXPECT_TRUE(Checked(dlg, IDC_IMPORT_TEXT));
                  EXPECT_FALSE(Checked(dlg, IDC_IMPORT_HTML));
                  EXPECT_TRUE(Checked(dlg, IDC_GROUP_A));
                  EXPECT_FALSE(Checked(dlg, IDC_PRELIMINARY));
                  EXPECT_TRUE(Checked(dlg, IDC_COLUMNWISE));
                  EXPECT_EQ(Text(dlg, IDC_TABLE_ROWS), "18");
                  EXPECT_EQ(Text(dlg, IDC_TABLE_COLUMNS), "6");
                  EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), m_defaults.strGroupA);
                  EXPECT_EQ(Text(dlg, IDC_START_CODON), ">");
                  EXPECT_EQ(Text(dlg, IDC_STOP_CODON), "&nbsp;");
                  EXPECT_TRUE(HtmlSettingsEnabled(dlg, false));
                  EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), "");
                  // With an empty field both numbers are 0. Once there are letters, the position
                  // counts from 1.
                  EXPECT_EQ(Text(dlg, IDC_IMPORTED_POS), "0");
                  EXPECT_EQ(Text(dlg, IDC_IMPORTED_COUNT), "0");
                  EXPECT_TRUE(Edit(dlg, IDC_GROUP_MARKER)->isReadOnly());
                  EXPECT_TRUE(Edit(dlg, IDC_IMPORTED_POS)->isReadOnly());
                  EXPECT_EQ(Edit(dlg, IDC_IMPORTED_SOLUTIONS)->GetLimitText(), 255);
                  EXPECT_EQ(Edit(dlg, IDC_IMPORT_FILE)->GetLimitText(), 1024);
                  dlg->ClickButton(IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_TRUE(m_settings.SchemeKeys().isEmpty()) << "opening the dialog stores nothing";
}

// Checks both directions: a control outside the table must have no tip, and a control in the table
// must have exactly the given one.
TEST_F(ImportDialog, OnlyTheListedControlsHaveTips) {
    const std::map<int, QString> tips = {
        {IDC_COLUMNWISE, QStringLiteral("Sind die Lösungen spaltenweise angeordnet?")},
        {IDC_IMPORT_BROWSE, QStringLiteral("Datei auswählen")},
        {IDC_PRELIMINARY,
         QStringLiteral("Sind die Lösungen erst das vorläufige Ergebnis (z.B. um 16:00 am Prüfungstag)?")},
        {IDC_IMPORT, QStringLiteral("Lösungen aus Datei importieren")},
        {IDC_ACCEPT, QStringLiteral("Lösungen übernehmen")},
        {IDC_SEARCH_SCHEME, QStringLiteral("Klicke hier, um das Suchschema zu ändern.")},
        {IDC_TABLE_COLUMNS, QStringLiteral("Wie viele Spalten hat die Medi-Learn-Tabelle?")},
        {IDC_TABLE_ROWS, QStringLiteral("Wie viele Zeilen hat die Medi-Learn-Tabelle?")},
    };
    Run([&](CImportSolutionsDlg* dlg) {
        size_t withTip = 0;
        for (QWidget* w : dlg->Controls()) {
            int id = dlg->GetDlgCtrlID(w);
            auto it = tips.find(id);
            EXPECT_EQ(w->toolTip(), it == tips.end() ? QString() : it->second) << "control " << id;
            withTip += !w->toolTip().isEmpty();
        }
        // The loop visits only controls that exist, so a table entry whose control is missing
        // would slip through it. Comparing the count with the table size catches that.
        EXPECT_EQ(withTip, tips.size());
        dlg->ClickButton(IDCANCEL);
    });
}

// The extension alone decides the mode, in any mix of upper and lower case: .htm and .html give
// HTML (0), everything else text (1), including a name without an extension. A cancelled file
// dialog also ends in text mode with an empty path.
TEST_F(ImportDialog, ModeFollowsTheChosenFile) {
    struct Case {
        std::optional<QString> name;
        int fileType;
    } cases[] = {{"key.HTML", 0}, {"key.htm", 0}, {"key.Html", 0},  {"key.txt", 1},
                 {"key.csv", 1},  {"key", 1},     {std::nullopt, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("cancelled").toStdString());
        std::optional<QString> path;
        if (c.name)
            path = m_files.Path(*c.name);
        Run([&](CImportSolutionsDlg* dlg) {
            // Start from the other mode so that every case is a switch.
            dlg->ClickButton(c.fileType == 0 ? IDC_IMPORT_TEXT : IDC_IMPORT_HTML);
            Choose(dlg, path);
            EXPECT_EQ(dlg->m_nFileType, c.fileType);
            EXPECT_TRUE(Checked(dlg, c.fileType == 0 ? IDC_IMPORT_HTML : IDC_IMPORT_TEXT));
            EXPECT_TRUE(HtmlSettingsEnabled(dlg, c.fileType == 0));
            EXPECT_EQ(Text(dlg, IDC_IMPORT_FILE), path ? ToAnsi(*path) : CWin1252String());
            // Choosing a text file empties only the group marker; the start and stop fields keep
            // their values, unlike after a click on the text radio button.
            EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), c.fileType == 0 ? m_defaults.strGroupA : CWin1252String());
            EXPECT_EQ(Text(dlg, IDC_START_CODON), ">");
            EXPECT_EQ(Text(dlg, IDC_STOP_CODON), "&nbsp;");
            dlg->ClickButton(IDCANCEL);
        });
    }
    // The latest request comes from the cancelled case. What the dialog asks for is set before the
    // user answers, so that case serves as well as the others.
    const FileDialogRequest& r = Scripted::FileDialogs().back();
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.title, QStringLiteral("Lösungen importieren"));
    EXPECT_EQ(r.defaultExt, QStringLiteral("htm;html"));
    EXPECT_EQ(r.fileName, QStringLiteral("*.htm;*.html"));
    EXPECT_EQ(r.flags, 6u);
    EXPECT_EQ(r.filter, QStringLiteral("HTML-Dateien (*.htm; *.html)|*.htm;*.html|Text-Dateien (*.txt)|*.txt|"
                                       "Komma-separierte Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*||"));
    EXPECT_EQ(r.parent, nullptr);
}

// Emptying the fields affects the display only: m_scheme keeps its values, and the fields are
// filled from it again on the way back to HTML mode.
TEST_F(ImportDialog, TextRadioEmptiesTheSchemeFieldsAndHtmlRefillsThem) {
    Run([&](CImportSolutionsDlg* dlg) {
        dlg->ClickButton(IDC_IMPORT_TEXT);
        EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), "");
        EXPECT_EQ(Text(dlg, IDC_START_CODON), "");
        EXPECT_EQ(Text(dlg, IDC_STOP_CODON), "");
        // The group buttons are disabled in text mode; their handler there changes only the choice.
        EXPECT_FALSE(dlg->GetDlgItem(IDC_GROUP_B)->isEnabled());
        dlg->OnGroupB();
        EXPECT_EQ(dlg->m_nGroup, 1);
        EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), "");
        dlg->ClickButton(IDC_IMPORT_HTML);
        EXPECT_TRUE(HtmlSettingsEnabled(dlg, true));
        // The group picked while in text mode was remembered, so the marker shown is that of group
        // B and not of the default group A.
        EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), m_defaults.strGroupB);
        EXPECT_EQ(Text(dlg, IDC_START_CODON), ">");
        EXPECT_EQ(Text(dlg, IDC_STOP_CODON), "&nbsp;");
        dlg->ClickButton(IDC_GROUP_A);
        EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), m_defaults.strGroupA);
        EXPECT_EQ(dlg->m_scheme, m_defaults);
        dlg->ClickButton(IDCANCEL);
    });
    EXPECT_TRUE(m_settings.SchemeKeys().isEmpty());
}

TEST_F(ImportDialog, ImportWithoutAFileSaysSoAndChangesNothing) {
    Scripted::ExpectBox(IDOK);
    Run([&](CImportSolutionsDlg* dlg) {
        // The field gets letters first, because an import that wrongly cleared it could not be
        // told from one that left an empty field alone.
        Edit(dlg, IDC_IMPORTED_SOLUTIONS)->SetWindowText("AB");
        dlg->ClickButton(IDC_IMPORT);
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), "AB");
        EXPECT_TRUE(dlg->isVisible());
        dlg->ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].text, kNoFile);
    EXPECT_EQ(Scripted::Boxes()[0].caption, "Fehler");
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONSTOP | MB_OK);
}

// With no letters to hand over, accepting shows a message and leaves the dialog open, so it takes
// the later cancel to end it.
TEST_F(ImportDialog, AcceptWithoutLettersSaysSo) {
    Scripted::ExpectBox(IDOK);
    EXPECT_EQ(Run([&](CImportSolutionsDlg* dlg) {
                  dlg->ClickButton(IDC_ACCEPT);
                  EXPECT_TRUE(dlg->isVisible());
                  dlg->ClickButton(IDCANCEL);
              }),
              IDCANCEL);
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].text, kNothingToAccept);
    EXPECT_EQ(Scripted::Boxes()[0].caption, "Fehler");
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONINFORMATION | MB_OK);
}

// The same file is imported once per group. Group B is expected to hold the key in reverse, which
// differs from the first letter on: group A begins with 'A', group B with 'E', the letter at q =
// 107. Reading the wrong group therefore cannot pass.
TEST_F(ImportDialog, ImportsTheChosenGroupAndHandsItBack) {
    const std::string key = Key108();
    const QString path = m_files.Write("key.htm", Table(key, 18, 6));
    for (int group : {0, 1}) {
        SCOPED_TRACE(group);
        const std::string expected = group == 0 ? key : std::string(key.rbegin(), key.rend());
        // Answers the question whether to overwrite the existing data. Yes lets the accept finish,
        // which closes the dialog with IDOK.
        Scripted::ExpectBox(IDYES);
        CWin1252String imported;
        EXPECT_EQ(Run(
                      [&](CImportSolutionsDlg* dlg) {
                          Choose(dlg, path);
                          if (group == 1)
                              dlg->ClickButton(IDC_GROUP_B);
                          dlg->ClickButton(IDC_IMPORT);
                          EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), expected);
                          EXPECT_EQ(Text(dlg, IDC_IMPORTED_COUNT), "108");
                          EXPECT_EQ(Text(dlg, IDC_IMPORTED_POS),
                                    "1"); // program-set text leaves the caret at the start
                          dlg->ClickButton(IDC_ACCEPT);
                      },
                      &imported),
                  IDOK);
        EXPECT_EQ(imported, expected);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Question(108)});
    }
}

// The box is ticked when the dialog opens, so one click switches to reading by rows.
TEST_F(ImportDialog, ReadingOrderWhenNotColumnwise) {
    const std::string key = Key108();
    const QString path = m_files.Write("key.html", Table(key, 18, 6));
    Run([&](CImportSolutionsDlg* dlg) {
        Choose(dlg, path);
        dlg->ClickButton(IDC_COLUMNWISE);
        EXPECT_EQ(dlg->m_bColumnwise, FALSE);
        dlg->ClickButton(IDC_IMPORT);
        std::string rowWise;
        // The key was laid out column by column, so row r of column c holds key[c * 18 + r]. The
        // first row thus takes the letters 0, 18, 36, 54, 72 and 90.
        for (int r = 0; r < 18; ++r)
            for (int c = 0; c < 6; ++c)
                rowWise += key[static_cast<size_t>(c * 18 + r)];
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), rowWise);
        dlg->ClickButton(IDCANCEL);
    });
}

// In a preliminary key a cell without a letter still counts as a question and becomes a star, so
// four cells give four characters. Column order is switched off to read the few cells in the order
// they have in the file.
TEST_F(ImportDialog, PreliminaryKeyGivesStarsAndANotice) {
    const QString path = m_files.Write("vorl.htm", CellA("A") + CellA("") + CellA("C") + CellA(""));
    Scripted::ExpectBox(IDOK);
    Run([&](CImportSolutionsDlg* dlg) {
        Choose(dlg, path);
        dlg->ClickButton(IDC_COLUMNWISE);
        QTest::mouseClick(dlg->GetDlgItem(IDC_PRELIMINARY), Qt::LeftButton);
        EXPECT_EQ(dlg->m_bPreliminary, TRUE);
        dlg->ClickButton(IDC_IMPORT);
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), "A*C*");
        dlg->ClickButton(IDCANCEL);
    });
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].caption, "Achtung!");
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONINFORMATION | MB_OK);
    // rfind with position 0 can match only at the very start, so this is a prefix test; the rest
    // of the notice is left unchecked.
    EXPECT_EQ(Scripted::Boxes()[0].text.rfind("Du hast die vorläufigen Ergebnisse importiert.", 0), 0u);
}

// Numbers, blanks and the lower-case b are skipped, while the capital letters A to E and the star
// are kept, so six lines give five characters. The column setting stays ticked but has no effect
// on a text file.
TEST_F(ImportDialog, TextFileIsReadWithoutRearranging) {
    const QString path = m_files.Write("key.txt", "1 A\n2 b\n3 *\n4 E\n5 D\n6 C\n");
    Run([&](CImportSolutionsDlg* dlg) {
        Choose(dlg, path);
        EXPECT_EQ(dlg->m_nFileType, 1);
        EXPECT_TRUE(Checked(dlg, IDC_COLUMNWISE));
        dlg->ClickButton(IDC_IMPORT);
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), "A*EDC");
        EXPECT_EQ(dlg->m_strImported, "A*EDC");
        dlg->ClickButton(IDCANCEL);
    });
}

// Letters set by the program may exceed the limit of 255, which therefore has to be enforced when
// the controls are read. The import shows all 320 letters, and accepting succeeds only after the
// user has shortened them.
TEST_F(ImportDialog, MoreThan255LettersKeepTheDialogOpenUntilCut) {
    std::string html, letters;
    for (int i = 0; i < 320; ++i) {
        char c = "ABCDE"[i % 5];
        html += CellA(std::string(1, c));
        letters += c;
    }
    const QString path = m_files.Write("long.htm", html);
    // The import's read of the controls and the two reads around the question on "Übernehmen" report
    // the over-long field; keys and clicks in the field while the user cuts it do not.
    for (int i = 0; i < 5; ++i)
        Scripted::ExpectBox(IDYES);
    CWin1252String imported;
    int result = Run(
        [&](CImportSolutionsDlg* dlg) {
            Choose(dlg, path);
            dlg->ClickButton(IDC_COLUMNWISE);
            dlg->ClickButton(IDC_IMPORT);
            EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), letters);
            EXPECT_EQ(Text(dlg, IDC_IMPORTED_COUNT), "320");
            EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kTooLong}));

            dlg->ClickButton(IDC_ACCEPT);
            EXPECT_TRUE(dlg->isVisible()) << "the length check keeps the dialog open";
            // Although the question is answered with yes, the second read of the over-long field
            // fails, and the dialog stays open.
            EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kTooLong, Question(320), kTooLong}));

            // Cut the last 65 letters one by one from the end, as a user would.
            CEdit* field = Edit(dlg, IDC_IMPORTED_SOLUTIONS);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End);
            // The position is that of the caret, counted from 1, so behind the last of 320 letters
            // it is 321. After 65 deletions it is 256 with 255 letters left, exactly the limit.
            EXPECT_EQ(Text(dlg, IDC_IMPORTED_POS), "321");
            for (int i = 0; i < 65; ++i)
                QTest::keyClick(field, Qt::Key_Backspace);
            EXPECT_EQ(Text(dlg, IDC_IMPORTED_COUNT), "255");
            EXPECT_EQ(Text(dlg, IDC_IMPORTED_POS), "256");
            EXPECT_TRUE(BoxTexts().empty()) << "no message while cutting";
            dlg->ClickButton(IDC_ACCEPT);
            // At 255 letters the length message is gone and only the question remains, which uses
            // up the last of the five queued answers.
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{Question(255)});
        },
        &imported);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(imported, letters.substr(0, 255));
}

// The solutions field is empty, so an accept shows its "nothing to accept" message. Seeing exactly
// that box proves that Enter triggered the accept and not the import or the cancel button.
TEST_F(ImportDialog, EnterInAnEditFieldActsAsAccept) {
    for (int id :
         {IDC_IMPORT_FILE, IDC_TABLE_ROWS, IDC_TABLE_COLUMNS, IDC_GROUP_MARKER, IDC_IMPORTED_SOLUTIONS}) {
        SCOPED_TRACE(id);
        Scripted::ExpectBox(IDOK);
        Run([&](CImportSolutionsDlg* dlg) {
            // HTML mode comes first because the table and marker fields are disabled in text mode,
            // and a disabled widget takes no keyboard focus.
            dlg->ClickButton(IDC_IMPORT_HTML);
            Edit(dlg, id)->setFocus();
            QTest::keyClick(Edit(dlg, id), Qt::Key_Return);
            EXPECT_TRUE(dlg->isVisible());
            dlg->ClickButton(IDCANCEL);
        });
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNothingToAccept});
    }
}

// The two files hold different letters, so the result tells which one was read: B for the chosen
// path, D for the typed one.
TEST_F(ImportDialog, TypedPathIsReplacedByARadioClickButUsedByImport) {
    const QString chosen = m_files.Write("chosen.htm", CellA("B"));
    const QString typed = m_files.Write("typed.htm", CellA("D"));
    Run([&](CImportSolutionsDlg* dlg) {
        Choose(dlg, chosen);
        CEdit* file = Edit(dlg, IDC_IMPORT_FILE);
        file->clear();
        QTest::keyClicks(file, typed);
        // The dialog remembers the path from the file dialog and writes it back on this click,
        // which discards the typed one. The click on the column box further down leaves the typed
        // path alone, so the import uses it.
        dlg->ClickButton(IDC_GROUP_A);
        EXPECT_EQ(file->text(), chosen);
        file->clear();
        QTest::keyClicks(file, typed);
        dlg->ClickButton(IDC_COLUMNWISE);
        dlg->ClickButton(IDC_IMPORT);
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), "D");
        dlg->ClickButton(IDCANCEL);
    });
}

// Typed letters are turned into capitals, and m_strImported follows the field with each key
// instead of waiting for the import or accept.
TEST_F(ImportDialog, TypingIntoTheFieldUpdatesPositionAndCount) {
    Run([&](CImportSolutionsDlg* dlg) {
        CEdit* field = Edit(dlg, IDC_IMPORTED_SOLUTIONS);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A);
        EXPECT_EQ(field->text(), QStringLiteral("A"));
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_POS), "2");
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_COUNT), "1");
        QTest::keyClicks(field, QStringLiteral("bc"));
        QTest::keyClick(field, Qt::Key_Home);
        // Home puts the caret before the first letter, which is position 1, while the count stays
        // at 3.
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_POS), "1");
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_COUNT), "3");
        EXPECT_EQ(dlg->m_strImported, "ABC");
        dlg->ClickButton(IDCANCEL);
    });
}

// An import that cannot open its file reports that first and then, having found no letters, also
// says that there are no data. Both boxes need an answer queued beforehand.
TEST_F(ImportDialog, UnreadableFileGivesTwoBoxesAndAnEmptyField) {
    const QString vanished = m_files.Write("vanished.htm", CellA("A"));
    const QString folder = m_files.Path("folder.htm");
    // A folder whose name ends in .htm is a path that exists and selects HTML mode but cannot be
    // opened as a file.
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        bool typed;
    } cases[] = {{m_files.Path("missing.htm"), true}, {folder, false}, {vanished, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Scripted::ExpectBox(IDOK);
        Scripted::ExpectBox(IDOK);
        Run([&](CImportSolutionsDlg* dlg) {
            if (c.typed) {
                // The mode is set before typing, because a click on a radio button can replace a
                // typed path with the remembered one.
                dlg->ClickButton(IDC_IMPORT_HTML);
                QTest::keyClicks(Edit(dlg, IDC_IMPORT_FILE), c.path);
            } else {
                Choose(dlg, c.path);
            }
            QFile::remove(vanished);
            // Letters are put in first to show that a failed read clears the field. An import
            // without any file name, by contrast, leaves it untouched.
            Edit(dlg, IDC_IMPORTED_SOLUTIONS)->SetWindowText("ABC");
            dlg->ClickButton(IDC_IMPORT);
            EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), "");
            EXPECT_EQ(Text(dlg, IDC_IMPORTED_COUNT), "0");
            dlg->ClickButton(IDCANCEL);
        });
        std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, "Kann die Datei '" + c.path.toStdString() + "' nicht öffnen.");
        EXPECT_EQ(boxes[0].caption, "Fehler");
        EXPECT_EQ(boxes[0].style, MB_ICONSTOP | MB_OK);
        EXPECT_EQ(boxes[1].text, kNoData);
        EXPECT_EQ(boxes[1].caption, "Achtung!");
        EXPECT_EQ(boxes[1].style, MB_ICONINFORMATION | MB_OK);
    }
}

// The file holds A and B in the markup of the edited scheme and C in the default markup for group
// B. Importing must give B: an A would mean the wrong group, a C that the old scheme was still in
// use.
TEST_F(ImportDialog, SchemeConfirmedWithGroupBIsUsedStoredAndFoundAgain) {
    const SearchScheme edited{"<td class=\"ga\""_w1252, "<td class=\"gb\""_w1252, "["_w1252, "]"_w1252};
    const QString path =
        m_files.Write("own.htm", "<td class=\"ga\"[A]</td>\n<td class=\"gb\"[B]</td>\n" + CellB("C"));
    // Confirming the edited scheme brings up a question, and yes makes the dialog take the scheme
    // over and store it.
    Scripted::ExpectBox(IDYES);
    Run([&](CImportSolutionsDlg* dlg) {
        Choose(dlg, path);
        dlg->ClickButton(IDC_GROUP_B);
        dlg->ClickButton(IDC_COLUMNWISE);
        // This handler has to be in place before the button is clicked, since the scheme dialog
        // opens on top of the import dialog and runs until the handler closes it.
        OnNextDialog<CSearchSchemeDlg>([&](CSearchSchemeDlg* scheme) {
            EXPECT_EQ(Text(scheme, IDC_SCHEME_GROUP_A), m_defaults.strGroupA);
            EXPECT_EQ(Text(scheme, IDC_SCHEME_STOP_CODON), m_defaults.strStopCodon);
            Edit(scheme, IDC_SCHEME_GROUP_A)->setText(FromAnsi(edited.strGroupA));
            Edit(scheme, IDC_SCHEME_GROUP_B)->setText(FromAnsi(edited.strGroupB));
            Edit(scheme, IDC_START_CODON)->setText(FromAnsi(edited.strStartCodon));
            Edit(scheme, IDC_SCHEME_STOP_CODON)->setText(FromAnsi(edited.strStopCodon));
            scheme->ClickButton(IDOK);
        });
        dlg->ClickButton(IDC_SEARCH_SCHEME);
        EXPECT_EQ(dlg->m_scheme, edited);
        EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), edited.strGroupB);
        EXPECT_EQ(Text(dlg, IDC_START_CODON), "[");
        EXPECT_EQ(Text(dlg, IDC_STOP_CODON), "]");
        dlg->ClickButton(IDC_IMPORT);
        EXPECT_EQ(Text(dlg, IDC_IMPORTED_SOLUTIONS), "B");
        dlg->ClickButton(IDCANCEL);
    });
    EXPECT_EQ(LoadSearchScheme(), edited);
    // The next opening starts from the stored scheme.
    Run([&](CImportSolutionsDlg* dlg) {
        EXPECT_EQ(dlg->m_scheme, edited);
        // The scheme outlives the dialog but the choice of group does not: the new dialog starts
        // with group A again.
        EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), edited.strGroupA);
        EXPECT_EQ(Text(dlg, IDC_START_CODON), "[");
        dlg->ClickButton(IDCANCEL);
    });
}

// Tries three ways to leave the scheme dialog without agreeing: OK followed by no, loading the
// defaults and then cancelling, and Escape. The stored scheme differs from the defaults, so
// defaults that leaked through would be noticed.
TEST_F(ImportDialog, SchemeDeclinedOrCancelledChangesNothing) {
    const SearchScheme stored{"<td class=\"ga\""_w1252, "<td class=\"gb\""_w1252, "["_w1252, "]"_w1252};
    SaveSearchScheme(stored);
    enum Way { OkThenNo, DefaultsThenCancel, Escape };
    for (Way way : {OkThenNo, DefaultsThenCancel, Escape}) {
        SCOPED_TRACE(way);
        // Only the OK button leads to a question, so the other two ways queue no answer.
        if (way == OkThenNo)
            Scripted::ExpectBox(IDNO);
        Run([&](CImportSolutionsDlg* dlg) {
            dlg->ClickButton(IDC_IMPORT_HTML);
            OnNextDialog<CSearchSchemeDlg>([&](CSearchSchemeDlg* scheme) {
                Edit(scheme, IDC_SCHEME_STOP_CODON)->setText(QStringLiteral("changed"));
                if (way == OkThenNo) {
                    scheme->ClickButton(IDOK);
                } else if (way == DefaultsThenCancel) {
                    scheme->ClickButton(IDC_SCHEME_DEFAULTS);
                    scheme->ClickButton(IDCANCEL);
                } else {
                    QTest::keyClick(scheme, Qt::Key_Escape);
                }
            });
            dlg->ClickButton(IDC_SEARCH_SCHEME);
            EXPECT_EQ(dlg->m_scheme, stored);
            EXPECT_EQ(Text(dlg, IDC_GROUP_MARKER), stored.strGroupA);
            EXPECT_EQ(Text(dlg, IDC_STOP_CODON), "]");
            dlg->ClickButton(IDCANCEL);
        });
        // Checked after every round, as the rounds share the stored settings and a change made in
        // one would carry over into the next.
        EXPECT_EQ(LoadSearchScheme(), stored);
    }
}

TEST_F(ImportDialog, EscapeCancels) {
    // The body presses nothing but Escape, so that key alone must end DoModal.
    EXPECT_EQ(Run([&](CImportSolutionsDlg* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); }), IDCANCEL);
}
