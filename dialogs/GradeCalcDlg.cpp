/*
 * Takes points, scored questions and a pass limit, shows the point range of each grade and reports
 * the written grade. The three numbers live both in fields and in members; UpdateData(TRUE) reads
 * the fields, UpdateData(FALSE) writes them. CalculateGrade is the shared core behind the buttons
 * and the spin arrows, and it reads the fields first. A handler that sets a member itself must
 * therefore write it to the fields before calling CalculateGrade, or the old text wins.
 */
#include "dialogs/GradeCalcDlg.h"

#include "base/Text.h"

#include "base/StringTable.h"
#include "dialogs/AverageDlg.h"
#include "dialogs/GradesResource.h"
#include "dialogs/PastExamsDlg.h"
#include "grademath/AveragePassLimit.h"
#include "grademath/GradeMath.h"
#include "widgets/MessageBox.h"

// Static, because the constructor hands the template to CDialog before any member of this object
// exists.
const DialogTemplate& CGradeCalcDlg::Template() {
    constexpr DWORD kNumber = ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP;
    constexpr DWORD kRange = ES_READONLY | ES_CENTER | ES_AUTOHSCROLL;
    // UDS_AUTOBUDDY ties a spin control to the control just before it, so each UpDown entry must
    // directly follow its edit field in the list. UDS_ALIGNRIGHT then places it at that field,
    // which is why its own position is 0, 0.
    constexpr DWORD kSpin = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    static const DialogTemplate tpl{
        IDD_GRADECALC,
        "Notenrechner",
        281,
        246,
        {
            {IDC_STATIC, Ctl::GroupBox, "1. Daten eingeben", 7, 7, 267, 64},
            LabelFor(IDC_POINTS, {IDC_STATIC, Ctl::Static, "erreichte\nPunktzahl:", 18, 22, 64, 18}),
            {IDC_POINTS, Ctl::Edit, "", 18, 44, 64, 14, kNumber},
            LabelFor(IDC_SCORED, {IDC_STATIC, Ctl::Static, "gewertete\nAufgaben:", 94, 22, 64, 18}),
            {IDC_SCORED, Ctl::Edit, "", 94, 44, 64, 14, kNumber},
            {IDC_SCORED_SPIN, Ctl::UpDown, "", 0, 0, 10, 14, kSpin},
            LabelFor(IDC_PASSLIMIT, {IDC_STATIC, Ctl::Static, "Bestehens-\ngrenze:", 170, 22, 64, 18}),
            {IDC_PASSLIMIT, Ctl::Edit, "", 170, 44, 64, 14, kNumber},
            {IDC_PASSLIMIT_SPIN, Ctl::UpDown, "", 0, 0, 10, 14, kSpin},
            Named("Daten aus vergangenen Examina übernehmen",
                  {IDC_PAST_EXAMS, Ctl::Button, "...", 240, 44, 22, 14, WS_TABSTOP}),
            {IDC_STATIC, Ctl::GroupBox, "2. Schriftliche Note berechnen", 7, 78, 267, 140},
            {IDC_CALCULATE, Ctl::DefButton, "Berechnen", 16, 96, 74, 16, WS_TABSTOP},
            {IDC_PASSLIMIT_60, Ctl::Button, "Grenze = 60%", 16, 118, 74, 16, WS_TABSTOP},
            {IDC_PASSLIMIT_AVERAGE, Ctl::Button, "Grenze aus\nDurchschnitt...", 16, 140, 74, 24, WS_TABSTOP},
            {IDC_STATIC, Ctl::GroupBox, "Notengrenzen:", 98, 90, 168, 120},
            LabelFor(IDC_GRADE1_FROM, {IDC_STATIC, Ctl::Static, "sehr gut (1)", 106, 108, 66, 10}),
            Named("sehr gut (1) ab", {IDC_GRADE1_FROM, Ctl::Edit, "", 174, 105, 34, 14, kRange}),
            LabelFor(IDC_GRADE1_TO, {IDC_STATIC, Ctl::Static, "bis", 210, 108, 14, 10, SS_CENTER}),
            Named("sehr gut (1) bis", {IDC_GRADE1_TO, Ctl::Edit, "", 226, 105, 34, 14, kRange}),
            LabelFor(IDC_GRADE2_FROM, {IDC_STATIC, Ctl::Static, "gut (2)", 106, 128, 66, 10}),
            Named("gut (2) ab", {IDC_GRADE2_FROM, Ctl::Edit, "", 174, 125, 34, 14, kRange}),
            LabelFor(IDC_GRADE2_TO, {IDC_STATIC, Ctl::Static, "bis", 210, 128, 14, 10, SS_CENTER}),
            Named("gut (2) bis", {IDC_GRADE2_TO, Ctl::Edit, "", 226, 125, 34, 14, kRange}),
            LabelFor(IDC_GRADE3_FROM, {IDC_STATIC, Ctl::Static, "befriedigend (3)", 106, 148, 66, 10}),
            Named("befriedigend (3) ab", {IDC_GRADE3_FROM, Ctl::Edit, "", 174, 145, 34, 14, kRange}),
            LabelFor(IDC_GRADE3_TO, {IDC_STATIC, Ctl::Static, "bis", 210, 148, 14, 10, SS_CENTER}),
            Named("befriedigend (3) bis", {IDC_GRADE3_TO, Ctl::Edit, "", 226, 145, 34, 14, kRange}),
            LabelFor(IDC_GRADE4_FROM, {IDC_STATIC, Ctl::Static, "ausreichend (4)", 106, 168, 66, 10}),
            Named("ausreichend (4) ab", {IDC_GRADE4_FROM, Ctl::Edit, "", 174, 165, 34, 14, kRange}),
            LabelFor(IDC_GRADE4_TO, {IDC_STATIC, Ctl::Static, "bis", 210, 168, 14, 10, SS_CENTER}),
            Named("ausreichend (4) bis", {IDC_GRADE4_TO, Ctl::Edit, "", 226, 165, 34, 14, kRange}),
            LabelFor(IDC_GRADE5_FROM, {IDC_STATIC, Ctl::Static, "mangelhaft (5)", 106, 188, 66, 10}),
            Named("mangelhaft (5) ab", {IDC_GRADE5_FROM, Ctl::Edit, "", 174, 185, 34, 14, kRange}),
            LabelFor(IDC_GRADE5_TO, {IDC_STATIC, Ctl::Static, "bis", 210, 188, 14, 10, SS_CENTER}),
            Named("mangelhaft (5) bis", {IDC_GRADE5_TO, Ctl::Edit, "", 226, 185, 34, 14, kRange}),
            {IDCANCEL, Ctl::Button, "Schließen", 204, 225, 70, 16, WS_TABSTOP},
        },
        true,
        true,
    };
    return tpl;
}

CGradeCalcDlg::CGradeCalcDlg(QWidget* pParent, int nPoints, int nScoredQuestions, int nPassLimit)
    : CDialog(Template(), pParent), m_nScoredQuestions(nScoredQuestions), m_nPassLimit(nPassLimit),
      m_nPoints(nPoints) {}

// The ten range fields are bound as pointers only, since CalculateGrade writes their text
// directly; just the three inputs travel as numbers. Each range check stands right behind its own
// transfer, because it judges the field transferred last.
void CGradeCalcDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_GRADE5_TO, m_editGrade5To);
    DDX_Control(pDX, IDC_GRADE5_FROM, m_editGrade5From);
    DDX_Control(pDX, IDC_GRADE4_FROM, m_editGrade4From);
    DDX_Control(pDX, IDC_GRADE4_TO, m_editGrade4To);
    DDX_Control(pDX, IDC_GRADE3_FROM, m_editGrade3From);
    DDX_Control(pDX, IDC_GRADE3_TO, m_editGrade3To);
    DDX_Control(pDX, IDC_GRADE2_FROM, m_editGrade2From);
    DDX_Control(pDX, IDC_GRADE2_TO, m_editGrade2To);
    DDX_Control(pDX, IDC_GRADE1_FROM, m_editGrade1From);
    DDX_Control(pDX, IDC_GRADE1_TO, m_editGrade1To);
    DDX_Text(pDX, IDC_SCORED, m_nScoredQuestions);
    DDV_MinMaxInt(pDX, m_nScoredQuestions, 0, 32000);
    DDX_Text(pDX, IDC_PASSLIMIT, m_nPassLimit);
    DDV_MinMaxInt(pDX, m_nPassLimit, 0, 32000);
    DDX_Text(pDX, IDC_POINTS, m_nPoints);
    DDV_MinMaxInt(pDX, m_nPoints, 0, 32000);
}

BOOL CGradeCalcDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableToolTips(TRUE);
    // The same 0 to 32000 as the checks in DoDataExchange, so the arrows cannot step to a value
    // that the next read would refuse. Both bounds must be changed together.
    for (int id : {IDC_SCORED_SPIN, IDC_PASSLIMIT_SPIN})
        if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange(0, 32000);
    return TRUE;
}

QString CGradeCalcDlg::OnToolTipText(int id) const {
    // Only the two buttons explain themselves; other ids may name unrelated strings.
    if (id != IDC_PAST_EXAMS && id != IDC_PASSLIMIT_60 && id != IDC_PASSLIMIT_AVERAGE)
        return {};
    return CDialog::OnToolTipText(id);
}

void CGradeCalcDlg::OnButton(int id) {
    switch (id) {
    case IDC_CALCULATE:
        OnCalculate();
        break;
    case IDC_PASSLIMIT_60:
        OnPassLimit60();
        break;
    case IDC_PAST_EXAMS:
        OnPastExams();
        break;
    case IDC_PASSLIMIT_AVERAGE:
        OnPassLimitFromAverage();
        break;
    default:
        break;
    }
}

// Derives the boundaries from the inputs, and from them both the grade word for m_nPoints and the
// five ranges. Callers build their messages from m_strGrade, so they must call this first. It
// reports no result itself, which lets the spin arrows call it on each step.
void CGradeCalcDlg::CalculateGrade() {
    UpdateData(TRUE); // a failed field has shown its message; go on with the members as they are
    const GradeBoundaries b = ComputeGradeBoundaries(m_nScoredQuestions, m_nPassLimit);
    m_strGrade = GradeWord(b, m_nPoints);
    const GradeRows rows = ComputeGradeRows(b, m_nScoredQuestions);
    // Index i stands for grade i + 1 in both arrays and in the rows: from[0] is the "ab" field of
    // "sehr gut (1)", to[4] the "bis" field of "mangelhaft (5)". The pointers are null until
    // DoDataExchange has bound them, hence the tests in the loop.
    CEdit* const from[5] = {m_editGrade1From, m_editGrade2From, m_editGrade3From, m_editGrade4From,
                            m_editGrade5From};
    CEdit* const to[5] = {m_editGrade1To, m_editGrade2To, m_editGrade3To, m_editGrade4To, m_editGrade5To};
    for (int i = 0; i < 5; ++i) {
        if (from[i])
            from[i]->SetWindowText(DecimalText(rows.anFrom[i]));
        if (to[i])
            to[i]->SetWindowText(DecimalText(rows.anTo[i]));
    }
    UpdateData(FALSE);
}

void CGradeCalcDlg::OnCalculate() {
    CalculateGrade();
    MessageBox(GradeReportText(m_nPoints, m_nScoredQuestions, m_strGrade), "Ergebnis",
               MB_OK | MB_ICONINFORMATION, this);
}

void CGradeCalcDlg::OnPassLimit60() {
    UpdateData(TRUE);
    m_nPassLimit = GradeCalcPassLimit60(m_nScoredQuestions);
    // Has to come before CalculateGrade, whose first step reads the fields: without it the old
    // limit in the field would overwrite the new one in m_nPassLimit.
    UpdateData(FALSE);
    CalculateGrade();
}

void CGradeCalcDlg::OnPassLimitFromAverage() {
    UpdateData(TRUE); // the scored questions as they stand now, also when typed just before
    CAverageDlg dlg(m_nScoredQuestions, this);
    if (dlg.DoModal() != IDOK)
        return;
    const AveragePassLimit limit = ComputeAveragePassLimit(m_nScoredQuestions, dlg.m_nAverageHundredths);
    m_nPassLimit = limit.nPassLimit;
    UpdateData(FALSE);
    CalculateGrade();
    // Built after CalculateGrade, because m_strGrade matches the new limit only from then on.
    const CWin1252String text = AveragePassLimitText(dlg.m_nAverageHundredths, limit) + "\n\n";
    MessageBox(text + GradeReportText(m_nPoints, m_nScoredQuestions, m_strGrade), "Ergebnis",
               MB_OK | MB_ICONINFORMATION, this);
}

// Opens with the exam and term taken over last time. Cancelling, or a choice for which
// LookUpPastExam finds no entry, leaves members and fields as they were.
void CGradeCalcDlg::OnPastExams() {
    CPastExamsDlg dlg(nullptr, m_nExam, m_nTerm);
    if (dlg.DoModal() != IDOK)
        return;
    PastExam entry{};
    if (!LookUpPastExam(dlg.m_nExam, dlg.m_nTerm, entry))
        return;
    UpdateData(TRUE); // keeps points typed meanwhile
    // The read above must precede these assignments, as it would otherwise put the old field
    // contents back into the scored questions and the pass limit. Exam and term have no field
    // here; they preset the next opening and name the exam in the message.
    m_nTerm = dlg.m_nTerm;
    m_nExam = dlg.m_nExam;
    m_nScoredQuestions = entry.nScored;
    m_nPassLimit = entry.nPassLimit;
    UpdateData(FALSE);
    CalculateGrade();
    MessageBox(PastExamMessage(m_nExam, m_nTerm), "Information", MB_OK | MB_ICONINFORMATION, this);
}

// Up-down controls report their clicks as vertical scrolling. The closing SB_ENDSCROLL is skipped
// because the step itself has already been handled, and nPos is not needed, as CalculateGrade
// reads the edit field that the control has updated.
void CGradeCalcDlg::OnVScroll(UINT nSBCode, UINT /*nPos*/, QWidget* pScrollBar) {
    if (nSBCode == SB_ENDSCROLL || !pScrollBar)
        return;
    const int id = GetDlgCtrlID(pScrollBar);
    if (id == IDC_SCORED_SPIN || id == IDC_PASSLIMIT_SPIN)
        CalculateGrade();
}
