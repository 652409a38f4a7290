/*
 * Lets the user pick one of two exams and one of four terms, both held as indexes counted from 0.
 * The constructor stores the starting choice in the members, and DoDataExchange carries it to the
 * controls and the user's choice back. The template is built on the first call and shared by later
 * dialogs.
 */
#include "dialogs/PastExamsDlg.h"

#include "dialogs/GradesResource.h"

const DialogTemplate& CPastExamsDlg::Template() {
    // The term items are in the order of the past exam table: the selected index is the term.
    static const DialogTemplate tpl{
        IDD_PASTEXAMS,
        "Bisherige Examina",
        268,
        126,
        {
            {IDC_STATIC, Ctl::Static,
             "Um sinnvoll über die erzielte Note spekulieren zu können, kannst du deine Note mit den Daten "
             "der "
             "vergangenen Examina berechnen.",
             9, 8, 250, 20},
            {IDC_STATIC, Ctl::GroupBox, "1. Prüfung auswählen", 7, 34, 124, 56},
            {IDC_EXAM_PHYSIKUM, Ctl::Radio, "Physikum", 18, 49, 100, 12, WS_GROUP | WS_TABSTOP},
            {IDC_EXAM_HAMMEREXAMEN, Ctl::Radio, "Hammerexamen", 18, 67, 100, 12},
            LabelFor(IDC_TERM, {IDC_STATIC, Ctl::GroupBox, "2. Jahr auswählen", 137, 34, 124, 56}),
            {IDC_TERM,
             Ctl::DropList,
             "",
             148,
             50,
             102,
             14,
             WS_TABSTOP,
             {"Herbst 2006", "Frühjahr 2007", "Herbst 2007", "Frühjahr 2008"}},
            {IDOK, Ctl::DefButton, "Übernehmen", 137, 100, 60, 16, WS_TABSTOP},
            {IDCANCEL, Ctl::Button, "Abbrechen", 201, 100, 60, 16, WS_TABSTOP},
        },
        false,
    };
    return tpl;
}

CPastExamsDlg::CPastExamsDlg(QWidget* pParent, int nExam, int nTerm)
    : CDialog(Template(), pParent), m_nExam(nExam), m_nTerm(nTerm) {}

void CPastExamsDlg::DoDataExchange(CDataExchange* pDX) {
    // 0 is Physikum and 1 is Hammerexamen. WS_GROUP on the first button starts the group, so the
    // index follows the button order in the template.
    DDX_Radio(pDX, IDC_EXAM_PHYSIKUM, m_nExam);
    // 0 is "Herbst 2006" and 3 is "Frühjahr 2008".
    DDX_CBIndex(pDX, IDC_TERM, m_nTerm);
}
