/*
 * Names the integers by which menus, form controls and status bar parts are told apart. Being
 * constexpr, they can serve as case labels. CMarkReckonView::OnCommand gets control ids and tool
 * commands through the same int, so a number must not be used for both.
 */
#pragma once
// Command and control ids of the program's resources.

// Templates and resources.
constexpr int IDR_MAINFRAME = 128;
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_MARKRECKON_FORM = 101;

// Commands.
constexpr int ID_TOOLS_TOTALSCORE = 32771;
constexpr int ID_TOOLS_IMPORT_ANSWERS = 32772;
constexpr int ID_TOOLS_IMPORT_SOLUTIONS = 32773;
constexpr int ID_TOOLS_GRADE = 32774;
constexpr int ID_TOOLS_COMPARE_SOLUTIONS = 32775;
constexpr int ID_TOOLS_GROUP_REPORT = 32776;
// From here to the idle message the values are those that MFC gives its standard commands and
// indicators; ids of the program's own belong in the 32771 range above.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
// In MFC the further recent files take the numbers that follow, up to 57631, so these are not free
// for other commands.
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;

// Controls of the form.
constexpr int IDC_ANSWERS = 1000;
constexpr int IDC_SOLUTIONS = 1002;
constexpr int IDC_ANSWERS_POS = 1004;
constexpr int IDC_ANSWERS_COUNT = 1006;
constexpr int IDC_SOLUTIONS_POS = 1008;
constexpr int IDC_SOLUTIONS_COUNT = 1009;
constexpr int IDC_EVALUATE = 1012;
constexpr int IDC_COLOURED = 1014;
constexpr int IDC_COLUMNS = 1017;
constexpr int IDC_ROWS = 1019;
constexpr int IDC_COLUMNS_SPIN = 1021;
constexpr int IDC_ROWS_SPIN = 1023;
constexpr int IDC_BROWSE_ANSWERS = 1025;
constexpr int IDC_BROWSE_SOLUTIONS = 1027;
constexpr int IDC_COMMENT = 1066;
