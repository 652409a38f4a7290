/*
 * Holds the program's commands as constant tables: their texts and handlers, their keys, and the
 * order of menus and toolbar. The command id joins them: keys and layouts name only an id,
 * FindCommand turns it into its entry, and the prompt and tooltip come from the string table under
 * the same id. Each table is built on first use and lives until the program ends, so references
 * and pointers to entries stay valid.
 */
#include "window/Commands.h"

#include "base/StringTable.h"
#include "window/MarkReckonView.h"
#include "window/Resource.h"

// Entries with CmdTarget::View carry a handler; in the others viewHandler stays null, so target
// must be looked at before calling it. The key after the tab is only text and must be kept in step
// with AcceleratorTable by hand, as with "\tF2" and Qt::Key_F2.
const std::vector<CommandInfo>& CommandTable() {
    using V = CMarkReckonView;
    // Entries without menu text (copy, cut, undo and the pane changes) are in no menu or toolbar
    // below and are reached by their keys.
    static const std::vector<CommandInfo> table = {
        {ID_FILE_NEW, "&Neu\tStrg+N", "file-new", CmdTarget::App},
        {ID_FILE_OPEN, "Ö&ffnen...\tStrg+O", "file-open", CmdTarget::App},
        {ID_FILE_SAVE, "S&peichern\tStrg+S", "file-save", CmdTarget::Frame},
        {ID_FILE_SAVE_AS, "Speichern &unter...", nullptr, CmdTarget::Frame},
        {ID_FILE_PRINT, "&Drucken...\tStrg+P", "file-print", CmdTarget::Frame},
        {ID_FILE_PRINT_PREVIEW, "&Auswertung ansehen", "file-print-preview", CmdTarget::Frame},
        {ID_FILE_PRINT_SETUP, "Drucker&einrichtung...", nullptr, CmdTarget::App},
        {ID_FILE_MRU_FILE1, "Letzte Datei", nullptr, CmdTarget::Frame},
        {ID_APP_EXIT, "&Beenden", nullptr, CmdTarget::Frame},
        {ID_TOOLS_TOTALSCORE, "&Gesamtpunkte berechnen\tF2", "tools-total-score", CmdTarget::View,
         &V::OnTotalScore},
        {ID_TOOLS_IMPORT_ANSWERS, "&Antworten importieren...\tF3", "tools-import-answers", CmdTarget::View,
         &V::OnImportAnswers},
        {ID_TOOLS_IMPORT_SOLUTIONS, "&Lösungen importieren...\tF4", "tools-import-solutions", CmdTarget::View,
         &V::OnImportSolutions},
        {ID_TOOLS_COMPARE_SOLUTIONS, "Lösungen &vergleichen...", "tools-compare-solutions", CmdTarget::View,
         &V::OnCompareSolutions},
        {ID_TOOLS_GRADE, "&Note berechnen...\tF5", "tools-grade", CmdTarget::View, &V::OnGradeCalc},
        {ID_TOOLS_GROUP_REPORT, "G&ruppenauswertung...", nullptr, CmdTarget::View, &V::OnGroupReport},
        {ID_EDIT_PASTE, "Text ein&fügen\tStrg+V", nullptr, CmdTarget::View, &V::OnEditPaste},
        {ID_VIEW_TOOLBAR, "&Symbolleiste", nullptr, CmdTarget::Frame},
        {ID_VIEW_STATUS_BAR, "S&tatusleiste", nullptr, CmdTarget::Frame},
        {ID_APP_ABOUT, "Inf&o über MarkReckon...", "app-about", CmdTarget::App},
        {ID_EDIT_COPY, nullptr, nullptr, CmdTarget::FocusEdit},
        {ID_EDIT_CUT, nullptr, nullptr, CmdTarget::FocusEdit},
        {ID_EDIT_UNDO, nullptr, nullptr, CmdTarget::FocusEdit},
        {ID_NEXT_PANE, nullptr, nullptr, CmdTarget::Frame},
        {ID_PREV_PANE, nullptr, nullptr, CmdTarget::Frame},
    };
    return table;
}

// Returns the first entry with this id, so ids must be unique in the table; null when there is
// none.
const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : CommandTable())
        if (c.id == id)
            return &c;
    return nullptr;
}

const std::vector<Accelerator>& AcceleratorTable() {
    static const std::vector<Accelerator> table = {
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::Key_F2), ID_TOOLS_TOTALSCORE},
        {QKeySequence(Qt::Key_F3), ID_TOOLS_IMPORT_ANSWERS},
        {QKeySequence(Qt::Key_F4), ID_TOOLS_IMPORT_SOLUTIONS},
        {QKeySequence(Qt::Key_F5), ID_TOOLS_GRADE},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
    };
    return table;
}

// KeysOf(ID_EDIT_COPY) gives Ctrl+C, then Ctrl+Insert; for undo, Alt+Backspace comes before
// Ctrl+Z. The list is empty for a command without a key.
QList<QKeySequence> KeysOf(int id) {
    QList<QKeySequence> keys;
    for (const Accelerator& a : AcceleratorTable())
        if (a.id == id)
            keys << a.key;
    return keys;
}

// Each command here has an icon name in CommandTable, and a new button needs one too.
const std::vector<int>& ToolbarLayout() {
    static const std::vector<int> layout = {
        ID_FILE_NEW,
        ID_FILE_OPEN,
        ID_FILE_SAVE,
        0,
        ID_TOOLS_TOTALSCORE,
        ID_TOOLS_IMPORT_ANSWERS,
        ID_TOOLS_IMPORT_SOLUTIONS,
        ID_TOOLS_COMPARE_SOLUTIONS,
        ID_TOOLS_GRADE,
        0,
        ID_FILE_PRINT,
        ID_FILE_PRINT_PREVIEW,
        ID_APP_ABOUT,
    };
    return layout;
}

// Each command listed has a menu text in CommandTable; those with nullptr there cannot be shown
// here.
const std::vector<MenuSpec>& MenuLayout() {
    static const std::vector<MenuSpec> menus = {
        {"&Datei",
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
          ID_FILE_PRINT_SETUP, 0, ID_FILE_MRU_FILE1, 0, ID_APP_EXIT}},
        {"&Tools",
         {ID_TOOLS_TOTALSCORE, ID_TOOLS_IMPORT_ANSWERS, ID_TOOLS_IMPORT_SOLUTIONS, ID_TOOLS_COMPARE_SOLUTIONS,
          ID_TOOLS_GRADE, ID_TOOLS_GROUP_REPORT, 0, ID_EDIT_PASTE}},
        {"&Ansicht", {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}},
        {"&?", {ID_APP_ABOUT}},
    };
    return menus;
}

// "Opens a file\nOpen" gives "Opens a file"; a string without a line break is all prompt.
QString CommandPrompt(int id) {
    return LoadQString(static_cast<UINT>(id), "").section(QLatin1Char('\n'), 0, 0);
}

// Everything after the first line break, "Open" in the same example; empty when the string has no
// line break.
QString CommandToolTip(int id) {
    return LoadQString(static_cast<UINT>(id), "").section(QLatin1Char('\n'), 1);
}
