// What the import dialogs remember between runs, seen through the dialogs themselves.
#include "ImportTestUtil.h"
#include "tests/support/Win1252Bytes.h"

#include "base/Text.h"
#include "dialogs/AnswerImport.h"
#include "dialogs/ImportSolutionsDlg.h"
#include "readers/ImportMemory.h"
#include "readers/ImportResource.h"
#include "support/Scripted.h"

#include <QAbstractButton>
#include <QDir>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

using namespace importtest;

namespace {
// A control that is missing or is no button counts as unchecked, because the cast then yields
// null.
bool Checked(CWndHost* host, int id) {
    auto* b = qobject_cast<QAbstractButton*>(host->GetDlgItem(id));
    return b && b->isChecked();
}
bool Enabled(CWndHost* host, int id) {
    QWidget* w = host->GetDlgItem(id);
    return w && w->isEnabled();
}

// What the dialog shows of the choices, in one line for readable failures.
std::string Shown(CImportSolutionsDlg* d) {
    // HTML is asked first, and "?" appears when neither type button is set. An unchecked group B
    // prints " A" without asking the group A button. The last word comes from whether that button
    // is enabled, not from the type, so one string also shows that type and enabling agree, as in
    // "HTML B vorl zeilenweise 5x2 html-on".
    return std::string(Checked(d, IDC_IMPORT_HTML)   ? "HTML"
                       : Checked(d, IDC_IMPORT_TEXT) ? "Text"
                                                     : "?") +
           (Checked(d, IDC_GROUP_B) ? " B" : " A") + (Checked(d, IDC_PRELIMINARY) ? " vorl" : "") +
           (Checked(d, IDC_COLUMNWISE) ? " spaltenweise " : " zeilenweise ") +
           Text(d, IDC_TABLE_ROWS).Bytes() + "x" + Text(d, IDC_TABLE_COLUMNS).Bytes() +
           (Enabled(d, IDC_GROUP_A) ? " html-on" : " html-off");
}

// Every test gets a fresh settings store and its own files, so whatever a later run finds
// remembered was stored by that same test.
class ImportMemory : public ::testing::Test {
protected:
    // The body has to be registered first, since DoModal() returns only when the dialog has ended.
    // The body itself must therefore end the dialog, and the code it ends with is returned.
    int Run(std::function<void(CImportSolutionsDlg*)> body) {
        OnNextDialog<CImportSolutionsDlg>(std::move(body));
        CImportSolutionsDlg dlg;
        return dlg.DoModal();
    }
    // One accepted import of `path` with the choices the body sets before "Importieren".
    void AcceptImport(const QString& path, std::function<void(CImportSolutionsDlg*)> choose) {
        Scripted::ExpectFileDialog(path);
        // Browsing comes before the choices because a chosen .htm file switches the dialog to
        // HTML, and the group buttons are disabled in text mode. The boxes that `choose` queues
        // are answered before the IDYES queued here.
        EXPECT_EQ(Run([&](CImportSolutionsDlg* d) {
                      d->ClickButton(IDC_IMPORT_BROWSE);
                      choose(d);
                      d->ClickButton(IDC_IMPORT);
                      Scripted::ExpectBox(IDYES);
                      d->ClickButton(IDC_ACCEPT);
                  }),
                  IDOK);
    }
    IsolatedSettings m_settings;
    TempFiles m_files;
};

TEST_F(ImportMemory, FirstRunOpensAsAlwaysAndWritesNothing) {
    EXPECT_EQ(Run([](CImportSolutionsDlg* d) {
                  EXPECT_EQ(Shown(d), "Text A spaltenweise 18x6 html-off");
                  EXPECT_EQ(Text(d, IDC_IMPORT_FILE), "");
                  // The marker is filled although the dialog opens in text mode. A later switch
                  // from HTML to text empties it, as TypedNameSetsTheTypeOnLeavingTheField checks.
                  EXPECT_EQ(Text(d, IDC_GROUP_MARKER), GetDefaultSearchScheme().strGroupA);
                  d->ClickButton(IDCANCEL);
              }),
              IDCANCEL);
    // Opening and cancelling must leave no trace, otherwise the next run would no longer count as
    // a first one.
    EXPECT_FALSE(LoadImportChoices().has_value());
    EXPECT_EQ(m_settings.Value("Zuletzt/Dateityp"), "");
}

TEST_F(ImportMemory, NextRunOpensWithTheLastAcceptedChoicesInTheLastFolder) {
    // Ten answers in 5 rows and 2 columns, so the body has to set the same 5 and 2 in place of the
    // default 18x6.
    const QString path = m_files.Write("tabelle.htm", Table("ABCDEABCDE", 5, 2));
    AcceptImport(path, [](CImportSolutionsDlg* d) {
        d->ClickButton(IDC_GROUP_B);
        d->ClickButton(IDC_PRELIMINARY);
        d->ClickButton(IDC_COLUMNWISE); // off
        Edit(d, IDC_TABLE_ROWS)->setText("5");
        Edit(d, IDC_TABLE_COLUMNS)->setText("2");
        // Queued ahead of the IDYES in AcceptImport, so the notice is expected before the question
        // about taking the solutions over.
        Scripted::ExpectBox(IDOK); // the preliminary notice
    });
    EXPECT_EQ(m_settings.Value("Zuletzt/OrdnerLoesungen"), QFileInfo(path).absolutePath());

    // No file is chosen in the second run. It browses only so that the folder offered to the file
    // dialog is recorded.
    Scripted::ExpectFileDialog(std::nullopt);
    Run([&](CImportSolutionsDlg* d) {
        EXPECT_EQ(Shown(d), "HTML B vorl zeilenweise 5x2 html-on");
        EXPECT_EQ(Text(d, IDC_GROUP_MARKER), GetDefaultSearchScheme().strGroupB);
        EXPECT_EQ(Text(d, IDC_IMPORT_FILE), ""); // the file itself is not remembered
        d->ClickButton(IDC_IMPORT_BROWSE);
        d->ClickButton(IDCANCEL);
    });
    // The record runs across both dialogs: entry 0 is the browse in AcceptImport, when no folder
    // was stored yet, and entry 1 is the one in the second run.
    ASSERT_EQ(Scripted::FileDialogs().size(), 2u);
    EXPECT_EQ(Scripted::FileDialogs()[0].initialDir, "");
    EXPECT_EQ(Scripted::FileDialogs()[1].initialDir, QFileInfo(path).absolutePath());
}

TEST_F(ImportMemory, OnlyAnAcceptedImportIsRemembered) {
    const QString path = m_files.Write("tabelle.htm", Table("ABCDE", 5, 1));
    // Nein to the question, then cancel: nothing kept.
    Scripted::ExpectFileDialog(path);
    Run([](CImportSolutionsDlg* d) {
        d->ClickButton(IDC_IMPORT_BROWSE);
        // Group B and the HTML type both differ from the defaults, so the second run would show
        // them if the refused import had left anything behind.
        d->ClickButton(IDC_GROUP_B);
        d->ClickButton(IDC_IMPORT);
        Scripted::ExpectBox(IDNO);
        d->ClickButton(IDC_ACCEPT);
        d->ClickButton(IDCANCEL);
    });
    EXPECT_FALSE(LoadImportChoices().has_value());
    Run([](CImportSolutionsDlg* d) {
        EXPECT_EQ(Shown(d), "Text A spaltenweise 18x6 html-off");
        d->ClickButton(IDCANCEL);
    });
}

// Each value is judged on its own: the valid "0" for type and for column order are kept as HTML
// and row-wise, while the bad neighbours are replaced singly. Group 7 becomes A, "ja" leaves
// preliminary off, 0 rows become 18 and 101 columns become 6.
TEST_F(ImportMemory, StoredValuesOutOfRangeFallBackToTheDefaults) {
    {
        // The block ends the life of this QSettings object, which writes its values to the file
        // before the dialog reads them.
        QSettings s(m_settings.Path(), QSettings::IniFormat);
        s.setValue("Zuletzt/Dateityp", "0");
        s.setValue("Zuletzt/Gruppe", "7");
        s.setValue("Zuletzt/Vorlaeufig", "ja");
        s.setValue("Zuletzt/Spaltenweise", "0");
        s.setValue("Zuletzt/Zeilen", "0");
        s.setValue("Zuletzt/Spalten", "101");
        s.setValue("Zuletzt/OrdnerLoesungen", m_files.Path("gibt-es-nicht"));
    }
    Scripted::ExpectFileDialog(std::nullopt);
    Run([](CImportSolutionsDlg* d) {
        EXPECT_EQ(Shown(d), "HTML A zeilenweise 18x6 html-on");
        d->ClickButton(IDC_IMPORT_BROWSE);
        d->ClickButton(IDCANCEL);
    });
    EXPECT_EQ(Scripted::FileDialogs().at(0).initialDir, ""); // a folder that is gone is not offered
}

// A name typed into "Datei:" sets the type as a chosen file does: on leaving the field or at
// "Importieren", so an HTML table is not read as a text key.
TEST_F(ImportMemory, TypedNameSetsTheTypeOnLeavingTheField) {
    // The ending is in capitals on purpose: it must be recognised whatever its case.
    const QString html = m_files.Write("tabelle.HTML", Table("ABCDEABCDE", 5, 2));
    const QString text = m_files.Write("key.txt", "1 A\n2 B\n");
    Run([&](CImportSolutionsDlg* d) {
        d->activateWindow();
        // Focus moves properly only in an active window, and the type depends on the file field
        // losing focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        Edit(d, IDC_IMPORT_FILE)->setFocus();
        QTest::keyClicks(Edit(d, IDC_IMPORT_FILE), html);
        QTest::keyClick(Edit(d, IDC_IMPORT_FILE), Qt::Key_Tab); // leaves the field
        EXPECT_TRUE(Checked(d, IDC_IMPORT_HTML));
        EXPECT_TRUE(Enabled(d, IDC_GROUP_A));
        EXPECT_EQ(Text(d, IDC_GROUP_MARKER), GetDefaultSearchScheme().strGroupA);
        EXPECT_EQ(Text(d, IDC_IMPORT_FILE), ToAnsi(html)); // the typed name stays
        Edit(d, IDC_IMPORT_FILE)->setFocus();
        // With the old name selected, the typed one replaces it instead of being appended.
        Edit(d, IDC_IMPORT_FILE)->selectAll();
        QTest::keyClicks(Edit(d, IDC_IMPORT_FILE), text);
        EXPECT_EQ(Text(d, IDC_IMPORT_FILE), ToAnsi(text));
        // The field is left by moving the focus directly this time, not by Tab. The switch to text
        // disables controls and empties the marker, yet the focus must stay where it was sent.
        Edit(d, IDC_IMPORTED_SOLUTIONS)->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), Edit(d, IDC_IMPORTED_SOLUTIONS));
        EXPECT_TRUE(Checked(d, IDC_IMPORT_TEXT));
        EXPECT_FALSE(Enabled(d, IDC_GROUP_A));
        EXPECT_EQ(Text(d, IDC_GROUP_MARKER), "");
        d->ClickButton(IDCANCEL);
    });
}

TEST_F(ImportMemory, PastedHtmlNameIsReadAsATableAtImportieren) {
    const QString html = m_files.Write("tabelle.htm", Table("ABCDEABCDE", 5, 2));
    Run([&](CImportSolutionsDlg* d) {
        // Pasted while the dialog is in text mode, then "Importieren" at once (Enter, no focus change).
        Edit(d, IDC_IMPORT_FILE)->setText(html);
        Edit(d, IDC_TABLE_ROWS)->setText("5");
        Edit(d, IDC_TABLE_COLUMNS)->setText("2");
        // The dialog is still in text mode up to this click. The type has to change before the
        // file is read, and the 5 and 2 typed earlier must survive the change, for the ten answers
        // to come out.
        d->ClickButton(IDC_IMPORT);
        EXPECT_TRUE(Checked(d, IDC_IMPORT_HTML));
        EXPECT_EQ(Text(d, IDC_IMPORTED_SOLUTIONS), "ABCDEABCDE");
        d->ClickButton(IDCANCEL);
    });
}

TEST_F(ImportMemory, TypeChosenByHandForAnOddNameIsKept) {
    const QString path = m_files.Write("tabelle.dat", Table("ABCDE", 5, 1));
    Scripted::ExpectFileDialog(path);
    Run([&](CImportSolutionsDlg* d) {
        d->ClickButton(IDC_IMPORT_BROWSE); // text mode for .dat
        EXPECT_TRUE(Checked(d, IDC_IMPORT_TEXT));
        // The name stays the same after this click, so importing must not work out the type from
        // ".dat" again, which would bring back text mode.
        d->ClickButton(IDC_IMPORT_HTML);
        Edit(d, IDC_TABLE_ROWS)->setText("5");
        Edit(d, IDC_TABLE_COLUMNS)->setText("1");
        d->ClickButton(IDC_IMPORT);
        EXPECT_TRUE(Checked(d, IDC_IMPORT_HTML));
        EXPECT_EQ(Text(d, IDC_IMPORTED_SOLUTIONS), "ABCDE");
        d->ClickButton(IDCANCEL);
    });
}

TEST_F(ImportMemory, AnswerImportStartsInTheFolderOfTheLastAnswerFile) {
    const QString path = m_files.Write("antworten.txt", "1. A\n2. B\n");
    CEdit field;
    Scripted::ExpectFileDialog(path);
    Scripted::ExpectBox(IDNO); // not taken: no folder kept
    // GetAnswerFileName() asks for the file and ImportAnswerFile() puts the question. The folder
    // is kept only after a yes, which is why the second file dialog still starts with an empty
    // folder and only the third gets one.
    ImportAnswerFile(GetAnswerFileName(), &field);
    Scripted::ExpectFileDialog(path);
    Scripted::ExpectBox(IDYES);
    ImportAnswerFile(GetAnswerFileName(), &field);
    // The numbers of "1. A" and "2. B" are dropped and the letters joined in order.
    EXPECT_EQ(field.GetWindowText(), "AB");
    Scripted::ExpectFileDialog(std::nullopt);
    // A cancelled file dialog gives an empty name, but its request is recorded all the same and
    // shows the folder.
    EXPECT_EQ(GetAnswerFileName(), "");
    ASSERT_EQ(Scripted::FileDialogs().size(), 3u);
    EXPECT_EQ(Scripted::FileDialogs()[1].initialDir, "");
    EXPECT_EQ(Scripted::FileDialogs()[2].initialDir, QFileInfo(path).absolutePath());
    // The solution dialog keeps a folder of its own.
    EXPECT_EQ(RememberedFolder(FolderOf::Solutions), "");
}
} // namespace

namespace {
TEST_F(ImportMemory, LeavingTheFileFieldKeepsWhatWasTypedElsewhere) {
    SaveImportChoices({0, {}}); // opens in HTML mode, rows and columns can be typed
    Run([&](CImportSolutionsDlg* d) {
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        Edit(d, IDC_TABLE_ROWS)->setFocus();
        Edit(d, IDC_TABLE_ROWS)->selectAll();
        // The value 20 is neither imported nor stored at this point. If the type switch refilled
        // the controls from the remembered choices, it would be lost.
        QTest::keyClicks(Edit(d, IDC_TABLE_ROWS), "20");
        Edit(d, IDC_IMPORT_FILE)->setFocus();
        // This file is never written: the ending of the name alone decides the type, and leaving
        // the field must not complain that the file is absent, hence the check for no boxes at the
        // end.
        QTest::keyClicks(Edit(d, IDC_IMPORT_FILE), m_files.Path("key.txt"));
        QTest::keyClick(Edit(d, IDC_IMPORT_FILE), Qt::Key_Tab);
        EXPECT_TRUE(Checked(d, IDC_IMPORT_TEXT));
        EXPECT_EQ(Text(d, IDC_TABLE_ROWS), "20");
        d->ClickButton(IDCANCEL);
    });
    EXPECT_TRUE(Scripted::Boxes().empty());
}
} // namespace
