/*
 * Numbers by which the import code refers to its dialog templates, their controls and its texts.
 * They are compile-time constants without behaviour. KeyReader.cpp and SearchSchemeStore.cpp hand
 * the string ids to LoadString together with a literal text. Values are distinct within each of
 * the three groups, and a new id has to keep that.
 */
#pragma once
// Template and control ids of the import dialogs. Kept out of the public headers so that a view
// including ImportSolutionsDlg.h does not see them next to its own ids.

constexpr int IDD_IMPORTSOLUTIONS = 132;
constexpr int IDD_SEARCHSCHEME = 133;

constexpr int IDC_GROUP_A = 1046;
constexpr int IDC_GROUP_B = 1048;
constexpr int IDC_IMPORT_FILE = 1050;
constexpr int IDC_COLUMNWISE = 1052;
constexpr int IDC_IMPORT_BROWSE = 1053;
constexpr int IDC_GROUP_MARKER = 1055;
constexpr int IDC_START_CODON = 1056;
constexpr int IDC_STOP_CODON = 1057;
constexpr int IDC_PRELIMINARY = 1058;
constexpr int IDC_IMPORT_HTML = 1059;
constexpr int IDC_IMPORT_TEXT = 1060;
constexpr int IDC_IMPORTED_SOLUTIONS = 1061;
constexpr int IDC_IMPORT = 1062;
constexpr int IDC_ACCEPT = 1063;
constexpr int IDC_TABLE_ROWS_LABEL = 1065;
constexpr int IDC_IMPORTED_POS = 1067;
constexpr int IDC_IMPORTED_COUNT = 1068;
constexpr int IDC_SEARCH_SCHEME = 1069;
constexpr int IDC_SCHEME_DEFAULTS = 1070;
constexpr int IDC_TABLE_COLUMNS_LABEL = 1071;
constexpr int IDC_SCHEME_GROUP_A = 1072;
constexpr int IDC_SCHEME_GROUP_B = 1073;
constexpr int IDC_SCHEME_STOP_CODON = 1074;
constexpr int IDC_TABLE_COLUMNS = 1075;
constexpr int IDC_TABLE_ROWS = 1076;

// String resources of the import.
constexpr unsigned IDS_ERROR_CAPTION = 61446;
constexpr unsigned IDS_ATTENTION_CAPTION = 61447;
constexpr unsigned IDS_NO_FILE_CHOSEN = 61448;
constexpr unsigned IDS_NOTHING_TO_ACCEPT = 61449;
// Its text carries one %s, which ReadSolutionKey fills with the shown path.
constexpr unsigned IDS_CANNOT_OPEN = 61450;
constexpr unsigned IDS_ACCEPT_QUESTION = 61452;
constexpr unsigned IDS_SURE_CAPTION = 61453;
constexpr unsigned IDS_NO_DATA_FOUND = 61456;
constexpr unsigned IDS_SOLUTION_FILTER = 61457;
constexpr unsigned IDS_ANSWER_FILTER = 61458;
// This id and the next three stand for the default search texts themselves, not for labels or key
// names.
constexpr unsigned IDS_SCHEME_GROUP_A = 61459;
constexpr unsigned IDS_SCHEME_GROUP_B = 61460;
constexpr unsigned IDS_SCHEME_START = 61461;
constexpr unsigned IDS_SCHEME_STOP = 61462;
constexpr unsigned IDS_PRELIMINARY_NOTICE = 61463;
// From here to IDS_SCHEME_KEY_STOP the texts name the section and keys in the settings store.
// Changing one makes values saved under the old name read as absent, so the defaults return.
constexpr unsigned IDS_SCHEME_SECTION = 61464;
constexpr unsigned IDS_SCHEME_KEY_GROUP_A = 61465;
constexpr unsigned IDS_SCHEME_KEY_GROUP_B = 61466;
constexpr unsigned IDS_SCHEME_KEY_START = 61467;
constexpr unsigned IDS_SCHEME_KEY_STOP = 61468;
constexpr unsigned IDS_SCHEME_SAVE_QUESTION = 61469;
