/*
 * Edits the four pieces of HTML that mark table columns and enclose a solution in a key file. The
 * constructor takes the current values, DoDataExchange moves them between members and fields, and
 * the defaults button overwrites them. OnOK reads the fields back, asks whether to save and ends
 * the dialog with the answer. Nothing is stored here: the caller has to act on the result and read
 * the members.
 */
#include "dialogs/SearchScheme.h"

#include "base/StringTable.h"
#include "readers/ImportResource.h"
#include "widgets/MessageBox.h"

namespace {
// ES_AUTOHSCROLL lets a text run past the visible box, which the group fields need for up to 500
// characters.
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

const DialogTemplate& SchemeTemplate() {
    static const DialogTemplate tpl{
        IDD_SEARCHSCHEME,
        "Such-Schema ändern",
        271,
        162,
        {
            {IDC_SCHEME_GROUP_A, Ctl::Edit, "", 76, 27, 155, 12, kEditStyle},
            LabelFor(IDC_SCHEME_GROUP_A, {IDC_STATIC, Ctl::Static, "Gruppe A", 30, 29, 44, 8}),
            {IDC_SCHEME_GROUP_B, Ctl::Edit, "", 76, 42, 155, 12, kEditStyle},
            LabelFor(IDC_SCHEME_GROUP_B, {IDC_STATIC, Ctl::Static, "Gruppe B", 30, 44, 44, 8}),
            {IDC_STATIC, Ctl::GroupBox, "HTML-Code, der auf eine Tabellenspalte hinweist", 16, 11, 233, 53},
            {IDC_START_CODON, Ctl::Edit, "", 58, 101, 48, 12, kEditStyle},
            LabelFor(IDC_START_CODON, {IDC_STATIC, Ctl::Static, "Start-Codon", 58, 91, 50, 8}),
            {IDC_STATIC, Ctl::Static, "[ABCDE*]", 111, 101, 35, 12, SS_CENTER | SS_SUNKEN},
            {IDC_STATIC, Ctl::Static, "Lösungen", 111, 91, 40, 8},
            {IDC_SCHEME_STOP_CODON, Ctl::Edit, "", 152, 101, 48, 12, kEditStyle},
            LabelFor(IDC_SCHEME_STOP_CODON, {IDC_STATIC, Ctl::Static, "Stop-Codon", 152, 91, 50, 8}),
            {IDC_STATIC, Ctl::GroupBox, "HTML-Code, der eine Lösung einrahmt", 16, 77, 233, 49},
            {IDOK, Ctl::DefButton, "OK", 49, 141, 53, 14, WS_TABSTOP},
            {IDC_SCHEME_DEFAULTS, Ctl::Button, "Standardwerte", 109, 141, 53, 14, WS_TABSTOP},
            {IDCANCEL, Ctl::Button, "Abbrechen", 169, 141, 53, 14, WS_TABSTOP},
        },
    };
    return tpl;
}
} // namespace

// The groups come first in the parameters, but the start codon is the first member declared and so
// the first initialised. The four arguments share one type, so swapped ones would still compile.
CSearchSchemeDlg::CSearchSchemeDlg(QWidget* pParent, CWin1252String strGroupA, CWin1252String strGroupB,
                                   CWin1252String strStartCodon, CWin1252String strStopCodon)
    : CDialog(SchemeTemplate(), pParent), m_strStartCodon(std::move(strStartCodon)),
      m_strGroupA(std::move(strGroupA)), m_strGroupB(std::move(strGroupB)),
      m_strStopCodon(std::move(strStopCodon)) {}

CSearchSchemeDlg::~CSearchSchemeDlg() = default;

void CSearchSchemeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_START_CODON, m_strStartCodon);
    // Each length check follows the exchange of its own field, so it tests the value just read. A
    // failure makes UpdateData(TRUE) in OnOK return false.
    DDV_MaxChars(pDX, m_strStartCodon, 50);
    DDX_Text(pDX, IDC_SCHEME_GROUP_A, m_strGroupA);
    DDV_MaxChars(pDX, m_strGroupA, 500);
    DDX_Text(pDX, IDC_SCHEME_GROUP_B, m_strGroupB);
    DDV_MaxChars(pDX, m_strGroupB, 500);
    DDX_Text(pDX, IDC_SCHEME_STOP_CODON, m_strStopCodon);
    DDV_MaxChars(pDX, m_strStopCodon, 50);
}

void CSearchSchemeDlg::OnButton(int id) {
    if (id == IDC_SCHEME_DEFAULTS)
        OnDefaults();
}

// Overwrites what the user has typed without reading it first.
void CSearchSchemeDlg::OnDefaults() {
    SearchScheme defaults = GetDefaultSearchScheme();
    m_strGroupA = defaults.strGroupA;
    m_strGroupB = defaults.strGroupB;
    m_strStartCodon = defaults.strStartCodon;
    m_strStopCodon = defaults.strStopCodon;
    // Without this the fields would keep their old text, and the next UpdateData(TRUE) would read
    // it back over the defaults.
    UpdateData(FALSE);
}

void CSearchSchemeDlg::OnOK() {
    // A value over its limit (a hand-edited store) is reported and not offered for saving.
    if (!UpdateData(TRUE))
        return;
    CWin1252String text =
        LoadString(IDS_SCHEME_SAVE_QUESTION,
                   "Soll das Such-Schema gespeichert werden?\n(Das bisherige wird dabei überschrieben!)");
    CWin1252String caption = LoadString(IDS_SURE_CAPTION, "Bist du sicher?");
    // The members already hold the edited texts at this point, so after IDNO the caller can still
    // use them without saving.
    switch (MessageBox(text, caption, MB_YESNOCANCEL | MB_ICONQUESTION, this)) {
    case IDYES:
        EndDialog(IDYES);
        break;
    case IDNO:
        EndDialog(IDNO);
        break;
    // Cancelling the question leaves the dialog open, with the typed texts still in the fields.
    default:
        break;
    }
}
