/*
 * Gives the comparison dialog the numbers that tie its template, its event handling and its loaded
 * texts together.
 */
#pragma once
// Template, control and string ids of "Lösungen vergleichen".

constexpr int IDD_COMPARESOLUTIONS = 135;

constexpr int IDC_CMP_FILE = 1180;
constexpr int IDC_CMP_BROWSE = 1181;
// The three file type buttons must stay consecutive and in this order: the dialog adds the type
// number to the first, so 1182 + 2 is the sheet button.
constexpr int IDC_CMP_HTML = 1182;
constexpr int IDC_CMP_TEXT = 1183;
constexpr int IDC_CMP_SHEET = 1184;
constexpr int IDC_CMP_GROUP_A = 1185;
constexpr int IDC_CMP_GROUP_B = 1186;
constexpr int IDC_CMP_PRELIMINARY = 1187;
constexpr int IDC_CMP_COLUMNWISE = 1188;
constexpr int IDC_CMP_TABLE_ROWS = 1189;
constexpr int IDC_CMP_TABLE_COLUMNS = 1190;
constexpr int IDC_CMP_COMPARE = 1191;
constexpr int IDC_CMP_LENGTHS = 1192;
constexpr int IDC_CMP_OLD = 1193;
constexpr int IDC_CMP_NEW = 1194;
constexpr int IDC_CMP_DELTA = 1195;
constexpr int IDC_CMP_ACCEPT = 1196;
constexpr int IDC_CMP_DIFFERENCES = 1197; // the table, made in code
constexpr int IDC_CMP_ROWS_LABEL = 1198;
constexpr int IDC_CMP_COLUMNS_LABEL = 1199;

constexpr unsigned IDS_CMP_FILTER = 61530;
constexpr unsigned IDS_CMP_EQUAL = 61531;
constexpr unsigned IDS_CMP_DIFFERENT = 61532;
// These two texts take a first and a last question number, while the _ONE forms take a single
// number; a replaced text must keep its placeholders.
constexpr unsigned IDS_CMP_ONLY_NEW = 61533;
constexpr unsigned IDS_CMP_ONLY_OLD = 61534;
constexpr unsigned IDS_CMP_ONLY_NEW_ONE = 61535;
constexpr unsigned IDS_CMP_ONLY_OLD_ONE = 61536;
constexpr unsigned IDS_CMP_OLD_SUMMARY = 61537;
constexpr unsigned IDS_CMP_NEW_SUMMARY = 61538;
constexpr unsigned IDS_CMP_DELTA = 61539;
constexpr unsigned IDS_CMP_TOO_LONG = 61551;
