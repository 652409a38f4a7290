// What a screen reader hears: the accessible name of every control of the form and of each dialog,
// and the group box that holds it, against a table.
#include "dialogs/AverageDlg.h"
#include "dialogs/CompareResource.h"
#include "dialogs/CompareSolutionsDlg.h"
#include "dialogs/GradeCalcDlg.h"
#include "dialogs/GradesResource.h"
#include "dialogs/ImportSolutionsDlg.h"
#include "dialogs/PastExamsDlg.h"
#include "dialogs/SearchScheme.h"
#include "dialogs/TotalScoreDlg.h"
#include "readers/ImportResource.h"
#include "start/ProcessSetup.h"
#include "support/Scripted.h"
#include "window/AboutDlg.h"
#include "window/Commands.h"
#include "window/MainFrame.h"
#include "window/MarkReckonView.h"
#include "window/Resource.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {
// Holds bare pointers, so the texts must outlive the call of ExpectNames. Literals do; names put
// together at run time need storage of their own.
struct NameRow {
    int id;
    const char* name;
    const char* box; // title of the group box that holds the control; "" for none
};

// Asks the accessibility interface as a screen reader would, so names that Qt derives from a buddy
// label, a button text or a surrounding box count too, not just a name set on the widget. Empty if
// the object has no interface.
QString AccessibleName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Looks at the direct parent only: in nested boxes it gives the inner title, and a control that
// sits in something other than a group box counts as having none.
QString BoxOf(const QWidget* w) {
    auto* box = qobject_cast<const QGroupBox*>(w->parentWidget());
    return box ? box->title() : QString();
}

// Every control with an id has its row, every row its control; the labels and boxes without one are
// named by their own text. No name carries an access key or a shortcut.
void ExpectNames(const CWndHost& host, const std::vector<NameRow>& rows, const char* what) {
    // Rows still to be matched. Each is erased once its control is found, so what remains at the
    // end has no control, and a second control with the same id is reported as having no row. Of
    // two rows with one id, the later wins.
    std::map<int, const NameRow*> byId;
    for (const NameRow& r : rows)
        byId[r.id] = &r;
    for (QWidget* w : host.Controls()) {
        const int id = host.GetDlgCtrlID(w);
        // On Linux Qt names a drop-down list by its value and links its label by relation.
        const QString name = qobject_cast<QComboBox*>(w) ? w->accessibleName() : AccessibleName(w);
        // A tab separates a text from its shortcut, so one in the name means that the shortcut
        // would be read out.
        EXPECT_FALSE(name.contains(QLatin1Char('\t'))) << what << ": " << name.toStdString();
        if (id == 0) {
            // At most one of the two casts succeeds. Controls without an id that are neither label
            // nor box pass with the tab check alone, and so do labels whose object name begins
            // with IDR_.
            auto* label = qobject_cast<QLabel*>(w);
            auto* box = qobject_cast<QGroupBox*>(w);
            // An empty label goes by the box around it, as Qt names it.
            if (label && !label->objectName().startsWith(QLatin1String("IDR_"))) {
                EXPECT_EQ(name, label->text().isEmpty() ? BoxOf(label) : label->text()) << what;
            }
            if (box) {
                // The name drops the colon that the title shows: "Notengrenzen:" is heard as
                // "Notengrenzen". BoxOf returns the title as it stands, so the box column of a
                // table keeps the colon.
                EXPECT_EQ(name.toStdString(), box->title().remove(QLatin1Char(':')).toStdString()) << what;
            }
            continue;
        }
        auto it = byId.find(id);
        if (it == byId.end()) {
            // Recorded without ending the test, so that one run lists all the differences of a
            // dialog.
            ADD_FAILURE() << what << ": control " << id << " (" << name.toStdString() << ") has no row";
            continue;
        }
        EXPECT_EQ(name.toStdString(), it->second->name) << what << ", control " << id;
        EXPECT_EQ(BoxOf(w).toStdString(), it->second->box) << what << ", control " << id;
        byId.erase(it);
    }
    for (const auto& [id, row] : byId)
        ADD_FAILURE() << what << ": no control " << id << " for the row " << row->name;
}

// Used both as box titles and as names: the two large fields of the form have no label of their
// own and are named by the box around them.
constexpr const char* kAnswersBox = "1. Deine Antworten eingeben/importieren";
constexpr const char* kSolutionsBox = "2. Medi-Learn-Lösungen eingeben/importieren";
constexpr const char* kLayoutBox = "Layout der Auswertung";

TEST(AccessibleNames, Form) {
    CMarkReckonView view;
    ExpectNames(view,
                {
                    {IDC_ANSWERS, kAnswersBox, kAnswersBox},
                    {IDC_ANSWERS_POS, "Frage", kAnswersBox},
                    {IDC_ANSWERS_COUNT, "Anzahl der Antworten", kAnswersBox},
                    {IDC_BROWSE_ANSWERS, "Antworten aus Textdatei importieren", kAnswersBox},
                    {IDC_SOLUTIONS, kSolutionsBox, kSolutionsBox},
                    {IDC_SOLUTIONS_POS, "Frage", kSolutionsBox},
                    {IDC_SOLUTIONS_COUNT, "Anzahl der Lösungen", kSolutionsBox},
                    {IDC_BROWSE_SOLUTIONS, "Lösungen aus HTML- oder Textdatei importieren", kSolutionsBox},
                    {IDC_COMMENT, "Kommentar (optional)", ""},
                    {IDC_EVALUATE, "3. Auswertung erstellen", ""},
                    {IDC_COLUMNS, "Spalten", kLayoutBox},
                    {IDC_COLUMNS_SPIN, "Spalten", kLayoutBox},
                    {IDC_ROWS, "Zeilen", kLayoutBox},
                    {IDC_ROWS_SPIN, "Zeilen", kLayoutBox},
                    {IDC_COLOURED, "farbig", kLayoutBox},
                },
                "form");
    // The arrows of the up-down controls say what they do.
    for (int id : {IDC_COLUMNS_SPIN, IDC_ROWS_SPIN}) {
        // The arrows are tool buttons inside the up-down control and have no ids, so the table
        // cannot cover them.
        QStringList arrows;
        for (QToolButton* b : view.GetDlgItem(id)->findChildren<QToolButton*>())
            arrows << AccessibleName(b);
        // Makes the comparison independent of the order in which the buttons were created.
        arrows.sort();
        EXPECT_EQ(arrows, (QStringList{"Erhöhen", "Verringern"})) << id;
    }
    // A label's pairing is the one screen readers follow to its field.
    for (QWidget* w : view.Controls())
        if (auto* label = qobject_cast<QLabel*>(w); label && label->text() == QLatin1String("Spalten")) {
            // Field and up-down control both carry the name "Spalten"; the label must lead to the
            // field.
            EXPECT_EQ(label->buddy(), view.GetDlgItem(IDC_COLUMNS));
        }
}

constexpr const char* kFileBox = "1. Datei auswählen";
constexpr const char* kGroupBox = "2. Gruppe auswählen und Einstellungen anpassen (nur für HTML-Dateien)";
constexpr const char* kImportBox = "3. Lösungen importieren";

// Some labels have an id here and so need rows of their own. They are heard by their visible text,
// such as "Zeilen x", while the field beside that label has the fuller name "Zeilen der Tabelle".
TEST(AccessibleNames, ImportSolutions) {
    CImportSolutionsDlg dlg;
    ExpectNames(dlg,
                {
                    {IDC_IMPORT_FILE, "Datei", kFileBox},
                    {IDC_IMPORT_BROWSE, "Datei auswählen", kFileBox},
                    {IDC_IMPORT_HTML, "HTML (Medi-Learn)", kFileBox},
                    {IDC_IMPORT_TEXT, "Text", kFileBox},
                    {IDC_GROUP_A, "Gruppe A", kGroupBox},
                    {IDC_GROUP_B, "Gruppe B", kGroupBox},
                    {IDC_PRELIMINARY, "vorläufiges Ergebnis", kGroupBox},
                    {IDC_COLUMNWISE, "Daten spaltenweise einlesen", kGroupBox},
                    {IDC_TABLE_ROWS, "Zeilen der Tabelle", kGroupBox},
                    {IDC_TABLE_ROWS_LABEL, "Zeilen x", kGroupBox},
                    {IDC_TABLE_COLUMNS, "Spalten der Tabelle", kGroupBox},
                    {IDC_TABLE_COLUMNS_LABEL, "Spalten", kGroupBox},
                    {IDC_SEARCH_SCHEME, "Such-Schema ändern", kGroupBox},
                    {IDC_GROUP_MARKER, "Such-Schema: Gruppe", kGroupBox},
                    {IDC_START_CODON, "Such-Schema: Start-Codon", kGroupBox},
                    {IDC_STOP_CODON, "Such-Schema: Stop-Codon", kGroupBox},
                    {IDC_IMPORTED_SOLUTIONS, "Importierte Lösungen", kImportBox},
                    {IDC_IMPORT, "Importieren", kImportBox},
                    {IDC_IMPORTED_POS, "Frage", kImportBox},
                    {IDC_IMPORTED_COUNT, "Anzahl der Lösungen", kImportBox},
                    {IDC_ACCEPT, "Übernehmen", ""},
                    {IDCANCEL, "Abbrechen", ""},
                },
                "Lösungen importieren");
}

// IDC_START_CODON also occurs in the import dialog, under the name "Such-Schema: Start-Codon". Ids
// are unique only within a dialog, so the tables cannot be merged into one.
TEST(AccessibleNames, SearchScheme) {
    CSearchSchemeDlg dlg(nullptr, {}, {}, {}, {});
    const char* column = "HTML-Code, der auf eine Tabellenspalte hinweist";
    const char* frame = "HTML-Code, der eine Lösung einrahmt";
    ExpectNames(dlg,
                {
                    {IDC_SCHEME_GROUP_A, "Gruppe A", column},
                    {IDC_SCHEME_GROUP_B, "Gruppe B", column},
                    {IDC_START_CODON, "Start-Codon", frame},
                    {IDC_SCHEME_STOP_CODON, "Stop-Codon", frame},
                    {IDOK, "OK", ""},
                    {IDC_SCHEME_DEFAULTS, "Standardwerte", ""},
                    {IDCANCEL, "Abbrechen", ""},
                },
                "Such-Schema ändern");
}

TEST(AccessibleNames, CompareSolutions) {
    // Created without solutions and not yet compared, so the four result texts in the second box
    // are still empty.
    CCompareSolutionsDlg dlg(nullptr, {}, {});
    const char* key = "1. Zweiten Schlüssel wählen";
    const char* diff = "2. Unterschiede";
    ExpectNames(dlg,
                {
                    {IDC_CMP_FILE, "Datei", key},
                    {IDC_CMP_BROWSE, "Datei auswählen", key},
                    {IDC_CMP_HTML, "HTML (Medi-Learn)", key},
                    {IDC_CMP_TEXT, "Text", key},
                    {IDC_CMP_SHEET, "MarkReckon-Bogen (.mrk)", key},
                    {IDC_CMP_GROUP_A, "Gruppe A", key},
                    {IDC_CMP_GROUP_B, "Gruppe B", key},
                    {IDC_CMP_PRELIMINARY, "vorläufiges Ergebnis", key},
                    {IDC_CMP_COLUMNWISE, "Daten spaltenweise einlesen", key},
                    {IDC_CMP_TABLE_ROWS, "Zeilen der Tabelle", key},
                    {IDC_CMP_ROWS_LABEL, "Zeilen x", key},
                    {IDC_CMP_TABLE_COLUMNS, "Spalten der Tabelle", key},
                    {IDC_CMP_COLUMNS_LABEL, "Spalten", key},
                    {IDC_CMP_COMPARE, "Vergleichen", key},
                    // Filled after a comparison; until then named by their box.
                    {IDC_CMP_LENGTHS, diff, diff},
                    {IDC_CMP_OLD, diff, diff},
                    {IDC_CMP_NEW, diff, diff},
                    {IDC_CMP_DELTA, diff, diff},
                    {IDC_CMP_ACCEPT, "Übernehmen", ""},
                    {IDCANCEL, "Schließen", ""},
                },
                "Lösungen vergleichen");
    // No row covers the table of differences, so it is found by its object name, which must stay
    // as it is for this test.
    auto* table = dlg.findChild<QTableWidget*>(QStringLiteral("differences"));
    ASSERT_TRUE(table);
    EXPECT_EQ(AccessibleName(table), "Unterschiede");
    EXPECT_EQ(BoxOf(table), diff);
}

TEST(AccessibleNames, GradeCalculator) {
    CGradeCalcDlg dlg(nullptr, 200, 320, 192);
    const char* data = "1. Daten eingeben";
    // The colon belongs to the title and is needed for the comparison with BoxOf; the name checked
    // at the end of the test has none.
    const char* bounds = "Notengrenzen:";
    // Field and up-down control share one name. The two fields of each grade differ by "ab" and
    // "bis", since the same grade alone would be heard twice.
    std::vector<NameRow> rows = {
        {IDC_POINTS, "erreichte Punktzahl", data},
        {IDC_SCORED, "gewertete Aufgaben", data},
        {IDC_SCORED_SPIN, "gewertete Aufgaben", data},
        {IDC_PASSLIMIT, "Bestehensgrenze", data},
        {IDC_PASSLIMIT_SPIN, "Bestehensgrenze", data},
        {IDC_PAST_EXAMS, "Daten aus vergangenen Examina übernehmen", data},
        {IDC_CALCULATE, "Berechnen", "2. Schriftliche Note berechnen"},
        {IDC_PASSLIMIT_60, "Grenze = 60%", "2. Schriftliche Note berechnen"},
        {IDC_PASSLIMIT_AVERAGE, "Grenze aus Durchschnitt...", "2. Schriftliche Note berechnen"},
        {IDC_GRADE1_FROM, "sehr gut (1) ab", bounds},
        {IDC_GRADE1_TO, "sehr gut (1) bis", bounds},
        {IDC_GRADE2_FROM, "gut (2) ab", bounds},
        {IDC_GRADE2_TO, "gut (2) bis", bounds},
        {IDC_GRADE3_FROM, "befriedigend (3) ab", bounds},
        {IDC_GRADE3_TO, "befriedigend (3) bis", bounds},
        {IDC_GRADE4_FROM, "ausreichend (4) ab", bounds},
        {IDC_GRADE4_TO, "ausreichend (4) bis", bounds},
        {IDC_GRADE5_FROM, "mangelhaft (5) ab", bounds},
        {IDC_GRADE5_TO, "mangelhaft (5) bis", bounds},
        {IDCANCEL, "Schließen", ""},
    };
    ExpectNames(dlg, rows, "Notenrechner");
    // "Notengrenzen:" lies inside the second box and holds the grade fields.
    EXPECT_EQ(BoxOf(dlg.GetDlgItem(IDC_GRADE1_FROM)->parentWidget()), "2. Schriftliche Note berechnen");
    // The parent of a grade field is the inner box itself, which has no id and so no row of its
    // own.
    EXPECT_EQ(AccessibleName(dlg.GetDlgItem(IDC_GRADE1_FROM)->parentWidget()), "Notengrenzen");
}

TEST(AccessibleNames, TotalScore) {
    const int correct[4] = {}, questions[4] = {};
    CTotalScoreDlg dlg(nullptr, correct, questions);
    std::vector<NameRow> rows;
    // Static storage keeps the 15 texts, five parts with three fields each, alive and in place
    // while the rows point into them. Nothing may be added to the vector later, as growing could
    // move the texts and leave the pointers dangling.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const char* part : {"1. Prüfung", "2. Prüfung", "3. Prüfung", "4. Prüfung", "Gesamtergebnis"})
            for (const char* what : {"richtige Antworten", "Fragen", "Prozent"})
                n.push_back(std::string(part) + ": " + what);
        return n;
    }();
    // Must stay in the order of the names above, because both are read with the same index: 4 is
    // the second field of the second part, "2. Prüfung: Fragen", and here IDC_QUESTIONS2.
    const int ids[] = {IDC_CORRECT1,      IDC_QUESTIONS1,      IDC_PERCENT1,     IDC_CORRECT2,
                       IDC_QUESTIONS2,    IDC_PERCENT2,        IDC_CORRECT3,     IDC_QUESTIONS3,
                       IDC_PERCENT3,      IDC_CORRECT4,        IDC_QUESTIONS4,   IDC_PERCENT4,
                       IDC_CORRECT_TOTAL, IDC_QUESTIONS_TOTAL, IDC_PERCENT_TOTAL};
    // Indexes 0 to 11 are the four exams with three fields each; 12 to 14 are the totals, which
    // sit in a box of their own.
    for (size_t i = 0; i < std::size(ids); ++i)
        rows.push_back({ids[i], names[i].c_str(), i < 12 ? "Prüfungen" : "Gesamtergebnis"});
    rows.push_back({IDC_CALCULATE_TOTAL, "Berechnen", ""});
    rows.push_back({IDC_RESET, "Reset", ""});
    rows.push_back({IDCANCEL, "Abbrechen", ""});
    ExpectNames(dlg, rows, "Gesamtergebnis berechnen");
}

TEST(AccessibleNames, PastExamsAverageAndAbout) {
    // The name expected for IDC_TERM is the one set on the widget, because ExpectNames reads
    // drop-down lists that way; the relation checked afterwards is what a screen reader uses for
    // its label.
    CPastExamsDlg past(nullptr, 0, 0);
    ExpectNames(past,
                {
                    {IDC_EXAM_PHYSIKUM, "Physikum", "1. Prüfung auswählen"},
                    {IDC_EXAM_HAMMEREXAMEN, "Hammerexamen", "1. Prüfung auswählen"},
                    {IDC_TERM, "2. Jahr auswählen", "2. Jahr auswählen"},
                    {IDOK, "Übernehmen", ""},
                    {IDCANCEL, "Abbrechen", ""},
                },
                "Bisherige Examina");
    // The list's label reaches a screen reader as its relation: the box that holds it.
    QAccessibleInterface* term = QAccessible::queryAccessibleInterface(past.GetDlgItem(IDC_TERM));
    // The interface is used directly below, so the test has to end here without one.
    ASSERT_TRUE(term);
    QStringList labels;
    // Restricted to the objects that label the list. There may be several, so the check asks only
    // that the box is among them.
    for (const auto& [iface, relation] : term->relations(QAccessible::Label))
        labels << iface->text(QAccessible::Name);
    EXPECT_TRUE(labels.contains("2. Jahr auswählen")) << labels.join('|').toStdString();
    CAverageDlg average(320);
    ExpectNames(average,
                {
                    {IDC_AVERAGE, "Durchschnitt in Punkten", ""},
                    {IDOK, "OK", ""},
                    {IDCANCEL, "Abbrechen", ""},
                },
                "Grenze aus Durchschnitt");
    CAboutDlg about;
    // A single row is enough: any other control with an id would be reported, and texts without
    // one are compared with themselves.
    ExpectNames(about, {{IDOK, "OK", ""}}, "Info über MarkReckon");
    EXPECT_EQ(AccessibleName(about.Controls()[0]), "MarkReckon");
}

// Menu entries are named without their key, which the menu shows and screen readers get as the
// entry's shortcut; the menu still reads as the resource.
TEST(AccessibleNames, MenuEntriesWithoutTheirKeys) {
    // Has to come before the frame is built and before the spelling checks at the end. Without
    // Qt's German texts the key reads "Ctrl+N" instead of the "Strg+N" in the resource, and the
    // comparisons would fail for that reason alone.
    ASSERT_TRUE(InstallGermanQtTranslations()) << "qtbase_de.qm (qt6-translations-l10n) is missing";
    CMainFrame frame;
    for (const CommandInfo& c : CommandTable()) {
        // Commands without a menu text have nothing to compare.
        if (!c.menuText)
            continue;
        QAction* action = frame.GetAction(c.id);
        ASSERT_TRUE(action) << c.id;
        const QString resource = QString::fromUtf8(c.menuText);
        QString shown = action->text();
        // Puts the entry together as the menu draws it: "&Neu" with its shortcut becomes "&Neu", a
        // tab and "Strg+N", which must equal the resource. A text that still contains a key is
        // left as it is, so the key is not added twice.
        if (!action->shortcut().isEmpty() && !shown.contains(QLatin1Char('\t')))
            shown += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
        EXPECT_EQ(shown.toStdString(), resource.toStdString()) << "what the menu shows";
        // The comparison above would also pass with the key left in the text, so this has to be
        // checked separately.
        EXPECT_FALSE(action->text().contains(QLatin1Char('\t'))) << resource.toStdString();
    }
    QMenu* file = frame.GetMenu(0);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    ASSERT_TRUE(menu);
    QStringList names;
    // Separators are left out, and a child without an interface is passed over.
    for (int i = 0; i < menu->childCount(); ++i)
        if (QAccessibleInterface* entry = menu->child(i); entry && entry->role() != QAccessible::Separator)
            names << entry->text(QAccessible::Name);
    // The access key is gone from the name as well: the resource's "&Neu" is heard as "Neu".
    EXPECT_TRUE(names.contains("Neu")) << names.join('|').toStdString();
    EXPECT_TRUE(names.contains("Drucken...")) << names.join('|').toStdString();
    for (const QString& n : names)
        EXPECT_FALSE(n.contains(QLatin1Char('\t'))) << n.toStdString();
    // Where Qt would spell the key otherwise, the text keeps it and the menu reads the same.
    const QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_N)};
    // With the German texts installed Qt spells this key "Strg+N", just as the text does, so the
    // part after the tab can be dropped and the menu still shows it.
    EXPECT_EQ(MenuEntryText("&Neu\tStrg+N", keys), "&Neu");
    // "Ctrl+N" differs from Qt's spelling. Dropping it would change what the menu shows, so the
    // text is kept whole.
    EXPECT_EQ(MenuEntryText("&Neu\tCtrl+N", keys), "&Neu\tCtrl+N");
    // Without a tab there is no key to remove, and the access key stays in the text.
    EXPECT_EQ(MenuEntryText("&Beenden", {}), "&Beenden");
}
} // namespace
