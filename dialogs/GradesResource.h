/*
 * Numbers by which the grade dialogs' templates, data exchange and event handlers refer to the
 * same dialog, control or string. Controls are looked up within their own dialog, so a control id
 * must be unique there, while two dialogs may share one.
 */
#pragma once
// Template and control ids of the grade tools' dialogs.

constexpr int IDD_GRADECALC = 102;
constexpr int IDD_PASTEXAMS = 130;
constexpr int IDD_TOTALSCORE = 131;
constexpr int IDD_AVERAGE = 134;

// Grade calculator.
constexpr int IDC_CALCULATE = 1001;
constexpr int IDC_POINTS = 1003;
constexpr int IDC_SCORED = 1005;
constexpr int IDC_PASSLIMIT = 1007;
// Kept apart from the id of its edit field, because OnVScroll recognises the spin controls by it.
constexpr int IDC_SCORED_SPIN = 1010;
constexpr int IDC_PASSLIMIT_SPIN = 1011;
constexpr int IDC_GRADE1_FROM = 1013;
constexpr int IDC_GRADE1_TO = 1015;
constexpr int IDC_GRADE2_FROM = 1016;
constexpr int IDC_GRADE2_TO = 1018;
constexpr int IDC_GRADE3_FROM = 1020;
constexpr int IDC_GRADE3_TO = 1022;
constexpr int IDC_GRADE4_FROM = 1024;
constexpr int IDC_GRADE4_TO = 1026;
constexpr int IDC_GRADE5_FROM = 1029;
constexpr int IDC_GRADE5_TO = 1031;
constexpr int IDC_PAST_EXAMS = 1042;
constexpr int IDC_PASSLIMIT_60 = 1077;
constexpr int IDC_PASSLIMIT_AVERAGE = 1078;

// Average for the pass limit.
constexpr int IDC_AVERAGE = 1079;
constexpr unsigned IDS_AVERAGE_INVALID = 61520;
constexpr unsigned IDS_AVERAGE_ERROR_CAPTION = 61446;
constexpr unsigned IDS_AVERAGE_ABOVE_SCORED = 61521;
constexpr unsigned IDS_AVERAGE_ZERO = 61522;

// Past exams.
constexpr int IDC_EXAM_HAMMEREXAMEN = 1037;
constexpr int IDC_TERM = 1040;
// Same number as IDC_PAST_EXAMS in the grade calculator; the two belong to different dialogs. Code
// that has only the number must know which dialog it came from.
constexpr int IDC_EXAM_PHYSIKUM = 1042;

// Total score.
constexpr int IDC_CALCULATE_TOTAL = 1028;
constexpr int IDC_CORRECT1 = 1030;
constexpr int IDC_QUESTIONS1 = 1032;
constexpr int IDC_CORRECT2 = 1033;
constexpr int IDC_QUESTIONS2 = 1034;
constexpr int IDC_PERCENT1 = 1036;
constexpr int IDC_PERCENT2 = 1038;
constexpr int IDC_CORRECT_TOTAL = 1039;
constexpr int IDC_QUESTIONS_TOTAL = 1041;
constexpr int IDC_PERCENT_TOTAL = 1043;
constexpr int IDC_CORRECT3 = 1044;
constexpr int IDC_QUESTIONS3 = 1045;
constexpr int IDC_PERCENT3 = 1047;
constexpr int IDC_CORRECT4 = 1049;
constexpr int IDC_QUESTIONS4 = 1051;
constexpr int IDC_PERCENT4 = 1054;
constexpr int IDC_RESET = 1064;
