/*
 * Asks for an average in points and closes with OK only when the entry can be read and is not
 * refused for the number of scored questions. OnOK fetches the text through DoDataExchange, parses
 * and tests it, and either shows the reason and stays open or stores the value and ends the
 * dialog.
 */
#include "dialogs/AverageDlg.h"

#include "base/StringTable.h"
#include "dialogs/GradesResource.h"
#include "grademath/AveragePassLimit.h"
#include "widgets/MessageBox.h"

#include <QWidget>

const DialogTemplate& CAverageDlg::Template() {
    // Built on the first call and shared by later ones, so the reference handed out stays valid.
    static const DialogTemplate tpl{
        IDD_AVERAGE,
        "Grenze aus Durchschnitt",
        220,
        86,
        {
            {IDC_STATIC, Ctl::Static,
             "Durchschnitt der Teilnehmer, die nach der Mindeststudienzeit zum ersten Mal "
             "geschrieben haben (in Punkten, z.B. 230.45):",
             9, 8, 202, 26},
            Named("Durchschnitt in Punkten",
                  {IDC_AVERAGE, Ctl::Edit, "", 9, 38, 80, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP}),
            {IDOK, Ctl::DefButton, "OK", 97, 64, 56, 16, WS_TABSTOP},
            {IDCANCEL, Ctl::Button, "Abbrechen", 157, 64, 56, 16, WS_TABSTOP},
        },
    };
    return tpl;
}

CAverageDlg::CAverageDlg(int nScoredQuestions, QWidget* pParent)
    : CDialog(Template(), pParent), m_nScoredQuestions(nScoredQuestions) {}

void CAverageDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_AVERAGE, m_strAverage);
    // The length check follows the transfer of its own field directly, so that a failure points to
    // that field.
    DDV_MaxChars(pDX, m_strAverage, 20);
}

void CAverageDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // One text carries both kinds of failure: unreadable input gets the general hint, a readable
    // number the refusal for this count of questions. An empty text means accepted.
    std::optional<int> hundredths = ParseAverageHundredths(m_strAverage);
    CWin1252String why = hundredths
                             ? AverageRefusal(m_nScoredQuestions, *hundredths)
                             : LoadString(IDS_AVERAGE_INVALID,
                                          "Bitte gib den Durchschnitt in Punkten ein, mit höchstens zwei "
                                          "Nachkommastellen nach Punkt oder Komma (z.B. 230.45), zwischen 0 "
                                          "und 32000.");
    if (!why.empty()) {
        MessageBox(why, LoadString(IDS_AVERAGE_ERROR_CAPTION, "Fehler"), MB_ICONSTOP | MB_OK, this);
        if (QWidget* field = GetDlgItem(IDC_AVERAGE))
            field->setFocus();
        return;
    }
    // Reached only with a parsed value, because a failed parse has set a text above; that text
    // must therefore never be empty.
    m_nAverageHundredths = *hundredths;
    EndDialog(IDOK);
}
