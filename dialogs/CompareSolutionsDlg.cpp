/*
 * Reads a second solution key from a file, compares it with the sheet's key for the given answers
 * and offers it for acceptance. A file name, browsed or typed, first sets the file type through
 * SetTypeByExtension; OnCompare then reads the controls and the file, fills m_strNewKey and
 * m_comparison and has ShowComparison display them. Only then can OnAccept close the dialog with
 * IDOK. The key choices live in plain members, which KeyFields bundles for the data exchange, the
 * stored choices and the reader.
 */
#include "dialogs/CompareSolutionsDlg.h"

#include "base/StringTable.h"
#include "base/Text.h"
#include "dialogs/CompareResource.h"
#include "dialogs/KeyChoiceControls.h"
#include "readers/ImportMemory.h"
#include "readers/ImportResource.h"
#include "readers/KeyReader.h"
#include "widgets/Controls.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <cstdlib>

namespace {
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Longest key that is compared; OnCompare announces and cuts a longer one.
constexpr size_t kMaxKey = 255;

// Leaves a gap between the lengths line, which ends at 130, and the first summary at 246. The
// constructor places the table there, from 134 to 240, so moving either line means moving the
// table too.
const DialogTemplate& CompareTemplate() {
    static const DialogTemplate tpl{
        IDD_COMPARESOLUTIONS,
        "Lösungen vergleichen",
        400,
        322,
        {
            {IDC_STATIC, Ctl::GroupBox, "1. Zweiten Schlüssel wählen", 7, 7, 386, 92},
            LabelFor(IDC_CMP_FILE, {IDC_STATIC, Ctl::Static, "Datei:", 16, 23, 22, 8}),
            {IDC_CMP_FILE, Ctl::Edit, "", 40, 21, 320, 12, kEdit},
            Named("Datei auswählen", {IDC_CMP_BROWSE, Ctl::Button, "...", 362, 20, 14, 14, WS_TABSTOP}),
            {IDC_CMP_HTML, Ctl::Radio, "HTML (Medi-Learn)", 40, 39, 80, 10, WS_GROUP | WS_TABSTOP},
            {IDC_CMP_TEXT, Ctl::Radio, "Text", 124, 39, 36, 10},
            {IDC_CMP_SHEET, Ctl::Radio, "MarkReckon-Bogen (.mrk)", 164, 39, 110, 10},
            {IDC_CMP_GROUP_A, Ctl::Radio, "Gruppe A", 40, 55, 46, 10, WS_GROUP | WS_TABSTOP},
            {IDC_CMP_GROUP_B, Ctl::Radio, "Gruppe B", 90, 55, 46, 10},
            {IDC_CMP_PRELIMINARY, Ctl::Check, "vorläufiges Ergebnis", 150, 55, 100, 10, WS_TABSTOP},
            {IDC_CMP_COLUMNWISE, Ctl::Check, "Daten spaltenweise einlesen", 40, 73, 128, 10, WS_TABSTOP},
            Named("Zeilen der Tabelle", {IDC_CMP_TABLE_ROWS, Ctl::Edit, "", 170, 71, 24, 12, kEdit}),
            LabelFor(IDC_CMP_TABLE_ROWS, {IDC_CMP_ROWS_LABEL, Ctl::Static, "Zeilen x", 198, 73, 32, 8}),
            Named("Spalten der Tabelle", {IDC_CMP_TABLE_COLUMNS, Ctl::Edit, "", 232, 71, 24, 12, kEdit}),
            LabelFor(IDC_CMP_TABLE_COLUMNS, {IDC_CMP_COLUMNS_LABEL, Ctl::Static, "Spalten", 260, 73, 32, 8}),
            {IDC_CMP_COMPARE, Ctl::DefButton, "Vergleichen", 316, 69, 60, 16, WS_TABSTOP},
            {IDC_STATIC, Ctl::GroupBox, "2. Unterschiede", 7, 106, 386, 186},
            {IDC_CMP_LENGTHS, Ctl::Static, "", 16, 120, 368, 10},
            {IDC_CMP_OLD, Ctl::Static, "", 16, 246, 368, 10},
            {IDC_CMP_NEW, Ctl::Static, "", 16, 258, 368, 10},
            {IDC_CMP_DELTA, Ctl::Static, "", 16, 272, 368, 10},
            {IDC_CMP_ACCEPT, Ctl::Button, "Übernehmen", 273, 300, 58, 16, WS_TABSTOP},
            {IDCANCEL, Ctl::Button, "Schließen", 335, 300, 58, 16, WS_TABSTOP},
        },
    };
    return tpl;
}

// The controls that matter for HTML files only. The two captions have ids of their own so that
// they can be greyed together with their fields.
constexpr int kHtmlSettings[] = {IDC_CMP_GROUP_A,       IDC_CMP_GROUP_B,      IDC_CMP_PRELIMINARY,
                                 IDC_CMP_COLUMNWISE,    IDC_CMP_TABLE_ROWS,   IDC_CMP_ROWS_LABEL,
                                 IDC_CMP_TABLE_COLUMNS, IDC_CMP_COLUMNS_LABEL};

constexpr KeyChoiceIds kKeyChoiceIds{IDC_CMP_GROUP_A, IDC_CMP_PRELIMINARY, IDC_CMP_COLUMNWISE,
                                     IDC_CMP_TABLE_ROWS, IDC_CMP_TABLE_COLUMNS};

// Adds only the plus sign: 3 becomes "+3", while 0 stays without a sign.
CWin1252String Signed(int n) {
    return n > 0 ? "+" + DecimalText(n) : DecimalText(n);
}

// The dash marks a question that the key does not have, which a blank cell would not make clear.
QString Cell(char c, bool present) {
    return present ? FromAnsi(CWin1252String(1, c)) : QStringLiteral("-");
}
} // namespace

// The base class is set up from the template first, so the controls looked up below are there when
// the table is fitted between them.
CCompareSolutionsDlg::CCompareSolutionsDlg(QWidget* pParent, CWin1252View strAnswers,
                                           CWin1252View strSolutions)
    : CDialog(CompareTemplate(), pParent), m_strAnswers(strAnswers), m_strSolutions(strSolutions) {
    m_pTable = new QTableWidget(0, 6, ContainerAt(16, 134, 368, 106));
    m_pTable->setObjectName(QStringLiteral("differences"));
    m_pTable->setAccessibleName(QStringLiteral("Unterschiede"));
    // Takes the same rectangle as the container lookup above; change both together.
    PlaceInTemplate(m_pTable, 16, 134, 368, 106);
    m_pTable->setHorizontalHeaderLabels({QStringLiteral("Frage"), QStringLiteral("Antwort"),
                                         QStringLiteral("bisher"), QStringLiteral("neu"),
                                         QStringLiteral("Wertung bisher"), QStringLiteral("Wertung neu")});
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Tab order: after the last key choice, before the buttons below.
    QWidget::setTabOrder(GetDlgItem(IDC_CMP_COMPARE), m_pTable);
    // Continues the chain begun by the call before it, from the compare button to the table to the
    // accept button; Qt needs such pairs set in this order.
    QWidget::setTabOrder(m_pTable, GetDlgItem(IDC_CMP_ACCEPT));
    if (QWidget* file = GetDlgItem(IDC_CMP_FILE))
        file->installEventFilter(this);
}

// The field is a child and is destroyed by the base classes, after this class's part is gone.
// Removing the filter here keeps late events of the field from reaching a half-destroyed dialog.
CCompareSolutionsDlg::~CCompareSolutionsDlg() {
    if (QWidget* file = GetDlgItem(IDC_CMP_FILE))
        file->removeEventFilter(this);
}

// Runs in both directions, controls to members and back, as pDX says. The radio group is stored as
// an index counted from IDC_CMP_HTML, which gives m_nFileType its 0, 1 and 2.
void CCompareSolutionsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_CMP_FILE, m_strFile);
    DDV_MaxChars(pDX, m_strFile, 1024);
    DDX_Radio(pDX, IDC_CMP_HTML, m_nFileType);
    DDX_KeyGroup(pDX, kKeyChoiceIds, KeyFields());
    DDX_KeyTable(pDX, kKeyChoiceIds, KeyFields());
}

BOOL CCompareSolutionsDlg::OnInitDialog() {
    m_scheme = LoadSearchScheme(GetDefaultSearchScheme());
    // The choices of the last accepted import, as "Lösungen importieren" opens with them.
    if (std::optional<ImportChoices> last = LoadImportChoices()) {
        m_nFileType = last->nFileType;
        KeyFields().Set(last->key);
    }
    // Must come after the members are set, since the base class fills the controls from them.
    CDialog::OnInitDialog();
    EnableHtmlSettings(m_nFileType == 0);
    // There is nothing to accept before a comparison; ShowComparison enables the button.
    if (QWidget* accept = GetDlgItem(IDC_CMP_ACCEPT))
        accept->setEnabled(false);
    return TRUE;
}

void CCompareSolutionsDlg::EnableHtmlSettings(bool bEnable) {
    EnableControls(*this, kHtmlSettings, bEnable);
}

// The group buttons and check boxes need no case here, as OnCompare reads their state when it is
// wanted.
void CCompareSolutionsDlg::OnButton(int id) {
    switch (id) {
    case IDC_CMP_BROWSE:
        OnBrowse();
        break;
    case IDC_CMP_HTML:
    case IDC_CMP_TEXT:
    case IDC_CMP_SHEET:
        OnFileType();
        break;
    case IDC_CMP_COMPARE:
        OnCompare();
        break;
    case IDC_CMP_ACCEPT:
        OnAccept();
        break;
    default:
        break;
    }
}

bool CCompareSolutionsDlg::eventFilter(QObject* watched, QEvent* event) {
    // A typed or pasted name sets the type once the field is left, as a chosen file does.
    if (std::optional<CWin1252String> typed =
            RetypedFileName(*this, IDC_CMP_FILE, watched, event, m_strTypeDecidedFor)) {
        // The member is set first because both FilePath and SetTypeByExtension read it.
        m_strFile = std::move(*typed);
        SetTypeByExtension(FilePath());
    }
    // The event is passed on in either case, so leaving the field works as usual.
    return CDialog::eventFilter(watched, event);
}

// The type is the button's distance from IDC_CMP_HTML: with 1184 checked, i is 2 and the sheet
// type is set.
void CCompareSolutionsDlg::OnFileType() {
    // Only the radio buttons are read; what was typed elsewhere stays in its field.
    for (int i = 0; i < 3; ++i)
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_CMP_HTML + i));
            radio && radio->isChecked())
            m_nFileType = i;
    EnableHtmlSettings(m_nFileType == 0);
}

void CCompareSolutionsDlg::SetTypeByExtension(const QString& path) {
    // Notes the name the type was chosen for. While the name stays the same, OnCompare does not
    // decide again, so a type the user then picks by hand is kept.
    m_strTypeDecidedFor = m_strFile;
    switch (KeyFileTypeOf(path)) {
    case KeyFileType::Html:
        m_nFileType = 0;
        break;
    case KeyFileType::Sheet:
        m_nFileType = 2;
        break;
    case KeyFileType::Text:
        m_nFileType = 1;
        break;
    }
    if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_CMP_HTML + m_nFileType)))
        radio->setChecked(true);
    // Writes the field only if its text differs, so an unchanged entry is not set again.
    if (auto* file = qobject_cast<CEdit*>(GetDlgItem(IDC_CMP_FILE));
        file && file->GetWindowText() != m_strFile)
        file->SetWindowText(m_strFile);
    // Called directly, without relying on the button checked in code to lead to OnFileType.
    EnableHtmlSettings(m_nFileType == 0);
}

// Needs both forms of the name: the field holds Windows-1252 text, which cannot carry every
// character a path may have, while m_strChosenPath keeps the path as the file dialog gave it.
QString CCompareSolutionsDlg::FilePath() const {
    return KeyFilePath(m_strChosenPath, m_strFile);
}

void CCompareSolutionsDlg::OnBrowse() {
    CFileDialog dlg(TRUE, QStringLiteral("htm;html"), QString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    LoadQString(IDS_CMP_FILTER,
                                "Lösungsschlüssel (*.htm; *.html; *.txt; *.mrk)|*.htm;*.html;*.txt;*.mrk|"
                                "HTML-Dateien (*.htm; *.html)|*.htm;*.html|Text-Dateien (*.txt)|*.txt|"
                                "MarkReckon-Dokumente (*.mrk)|*.mrk|Alle Dateien (*.*)|*.*||"),
                    this);
    dlg.SetInitialDir(RememberedFolder(FolderOf::Comparison));
    if (dlg.DoModal() != IDOK)
        return; // the field keeps what it held
    // The full path and the field text are both in place before the type is set, because
    // SetTypeByExtension copies m_strFile into the field.
    m_strChosenPath = dlg.GetPathName();
    m_strFile = ToAnsi(m_strChosenPath);
    SetTypeByExtension(m_strChosenPath);
}

// Goes from the controls to a displayed comparison. An early return comes before m_strNewKey and
// m_comparison are touched, so the result of the last successful comparison stays in place and can
// still be accepted.
void CCompareSolutionsDlg::OnCompare() {
    const CWin1252String errorCaption = LoadString(IDS_ERROR_CAPTION, "Fehler");
    const CWin1252String attention = LoadString(IDS_ATTENTION_CAPTION, "Achtung!");
    if (!UpdateData(TRUE))
        return; // the framework has named the field
    // Catches a name that changed without the field having been left, for example when Enter
    // triggers the default button. The type from the extension then replaces the one just read
    // from the radio buttons.
    if (m_strFile != m_strTypeDecidedFor)
        SetTypeByExtension(FilePath());
    if (m_strFile.empty()) {
        MessageBox(LoadString(IDS_NO_FILE_CHOSEN, "Keine Datei ausgewählt."), errorCaption,
                   MB_ICONSTOP | MB_OK, this);
        return;
    }
    // Anything but 0 and 2 is read as text.
    const KeyFileType type = m_nFileType == 0   ? KeyFileType::Html
                             : m_nFileType == 2 ? KeyFileType::Sheet
                                                : KeyFileType::Text;
    KeyReading key = ReadKeyFileAs(FilePath(), type, m_scheme, KeyFields().Get());
    if (!key.bOpened) {
        MessageBox(key.strError, errorCaption, MB_ICONSTOP | MB_OK, this);
        return;
    }
    if (key.letters.empty()) {
        MessageBox(NoKeyDataText(), attention, MB_ICONINFORMATION | MB_OK, this);
        return;
    }
    // Remembered as soon as the file has given letters, whether or not the key is accepted later.
    RememberFolder(FolderOf::Comparison, FilePath());
    // A key of exactly 255 passes without a message. For 300 the message names 300, the key is cut
    // to 255, and OnAccept later asks about 255.
    if (key.letters.size() > kMaxKey) {
        MessageBox(
            Sprintf(LoadString(IDS_CMP_TOO_LONG,
                               "Der zweite Schlüssel hat %i Fragen; verglichen werden die ersten 255."),
                    {static_cast<int>(key.letters.size())}),
            attention, MB_ICONINFORMATION | MB_OK, this);
        key.letters.resize(kMaxKey);
    }
    // The cut key is both compared and handed to the caller, so what is accepted is what was
    // shown.
    m_strNewKey = key.letters;
    m_comparison = CompareKeys(m_strAnswers, m_strSolutions, m_strNewKey);
    m_bCompared = true;
    ShowComparison();
}

void CCompareSolutionsDlg::ShowComparison() {
    const KeyComparison& c = m_comparison;
    // Also drops surplus rows of an earlier comparison; the cells that remain are replaced below.
    m_pTable->setRowCount(static_cast<int>(c.aDifferences.size()));
    int row = 0;
    for (const KeyDifference& d : c.aDifferences) {
        // An unanswered question leaves the answer cell empty, while a question missing from a key
        // shows a dash in that key's column.
        const QString cells[6] = {QString::number(d.nQuestion),
                                  d.bAnswered ? FromAnsi(CWin1252String(1, d.cAnswer)) : QString(),
                                  Cell(d.cOld, d.vOld != KeyVerdict::Missing),
                                  Cell(d.cNew, d.vNew != KeyVerdict::Missing),
                                  FromAnsi(KeyVerdictText(d.vOld)),
                                  FromAnsi(KeyVerdictText(d.vNew))};
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            m_pTable->setItem(row, col, item);
        }
        ++row;
    }

    CWin1252String lengths = c.aDifferences.empty()
                                 ? LoadString(IDS_CMP_EQUAL, "Die beiden Schlüssel sind gleich.")
                                 : Sprintf(LoadString(IDS_CMP_DIFFERENT, "Fragen mit Unterschied: %i."),
                                           {static_cast<int>(c.aDifferences.size())});
    // The range of questions that only the longer key has. Lengths 100 and 120 give 101 to 120;
    // lengths 100 and 101 give 101 for both, which selects the text for a single question. With
    // equal lengths from lies past to, and neither is used.
    const int from = std::min(c.nOldLength, c.nNewLength) + 1;
    const int to = std::max(c.nOldLength, c.nNewLength);
    if (c.nNewLength != c.nOldLength) {
        const bool newer = c.nNewLength > c.nOldLength;
        lengths +=
            from == to
                ? Sprintf(newer ? LoadString(IDS_CMP_ONLY_NEW_ONE, " Nur im neuen Schlüssel: Frage %i.")
                                : LoadString(IDS_CMP_ONLY_OLD_ONE, " Nur im bisherigen Schlüssel: Frage %i."),
                          {from})
                : Sprintf(
                      newer ? LoadString(IDS_CMP_ONLY_NEW, " Nur im neuen Schlüssel: Frage %i bis %i.")
                            : LoadString(IDS_CMP_ONLY_OLD, " Nur im bisherigen Schlüssel: Frage %i bis %i."),
                      {from, to});
    }
    // Both differences carry a sign, and the singular goes by the absolute value: +1 and -1 take
    // "Punkt", 0 takes "Punkte".
    const int points = c.PointsDelta();
    const int scored = c.ScoredDelta();
    const std::pair<int, CWin1252String> labels[] = {
        {IDC_CMP_LENGTHS, lengths},
        {IDC_CMP_OLD, Sprintf(LoadString(IDS_CMP_OLD_SUMMARY, "bisher: %s"), {c.strOldSummary})},
        {IDC_CMP_NEW, Sprintf(LoadString(IDS_CMP_NEW_SUMMARY, "neu: %s"), {c.strNewSummary})},
        {IDC_CMP_DELTA,
         Sprintf(LoadString(IDS_CMP_DELTA, "Unterschied: %s %s, %s %s"),
                 {Signed(points), std::abs(points) == 1 ? "Punkt"_w1252 : "Punkte"_w1252, Signed(scored),
                  std::abs(scored) == 1 ? "gewertete Frage"_w1252 : "gewertete Fragen"_w1252})},
    };
    for (const auto& [id, text] : labels)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)))
            label->setText(FromAnsi(text));
    if (QWidget* accept = GetDlgItem(IDC_CMP_ACCEPT))
        accept->setEnabled(true);
}

// Asks before the sheet's key is replaced. Any reply but Ja leaves the dialog open with its
// comparison; after Ja the caller finds the key in m_strNewKey.
void CCompareSolutionsDlg::OnAccept() {
    if (!m_bCompared)
        return;
    const CWin1252String question =
        LoadString(IDS_ACCEPT_QUESTION, "Es wurden %i Fragen importiert. Sollen diese jetzt übernommen "
                                        "werden (die bisherigen Daten werden dabei überschrieben)?");
    if (MessageBox(Sprintf(question, {static_cast<int>(m_strNewKey.size())}),
                   LoadString(IDS_SURE_CAPTION, "Bist du sicher?"), MB_ICONQUESTION | MB_YESNO,
                   this) == IDYES)
        EndDialog(IDOK);
}

// Made anew for each use; Set and the data exchange write through it into the dialog's members, so
// the order here must match the fields of KeyChoiceFields.
KeyChoiceFields CCompareSolutionsDlg::KeyFields() {
    return {m_nGroup, m_bPreliminary, m_bColumnwise, m_nTableRows, m_nTableColumns};
}
