/*
 * Reads a solution key from an HTML or text file, shows it for correction and hands it over once
 * the user accepts. File name and mode are settled first, by browsing, typing or the mode buttons;
 * OnImport then has ImportFile scan the file into the answer field, and OnAccept closes the dialog
 * with m_strImported. UpdateData(TRUE) reads the form into the members, and UpdateData(FALSE)
 * writes it, replacing text not yet read. m_scheme holds the markers of both groups,
 * m_strGroupMarker the one in use.
 */
#include "dialogs/ImportSolutionsDlg.h"

#include "base/StringTable.h"
#include "base/Text.h"
#include "dialogs/KeyChoiceControls.h"
#include "readers/ImportMemory.h"
#include "readers/ImportResource.h"
#include "readers/KeyReader.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace {
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kReadOnly = kEdit | ES_READONLY;
constexpr DWORD kNumberShown = ES_READONLY | ES_NUMBER | ES_CENTER | WS_EX_STATICEDGE | WS_TABSTOP;

// WS_GROUP marks the first button of each radio group, and DDX_Radio counts from there: "HTML" is
// 0 and "Text" is 1. Reordering these entries would change what the numbers in m_nFileType mean.
const DialogTemplate& ImportTemplate() {
    static const DialogTemplate tpl{
        IDD_IMPORTSOLUTIONS,
        "Lösungen importieren",
        378,
        273,
        {
            {IDC_IMPORT_FILE, Ctl::Edit, "", 58, 30, 273, 12, kEdit},
            LabelFor(IDC_IMPORT_FILE, {IDC_STATIC, Ctl::Static, "Datei:", 36, 32, 20, 8}),
            Named("Datei auswählen", {IDC_IMPORT_BROWSE, Ctl::Button, "...", 333, 29, 11, 14, WS_TABSTOP}),
            {IDC_IMPORT_HTML, Ctl::Radio, "HTML (Medi-Learn)", 58, 50, 77, 10, WS_GROUP | WS_TABSTOP},
            {IDC_IMPORT_TEXT, Ctl::Radio, "Text", 58, 62, 30, 10},
            {IDC_STATIC, Ctl::GroupBox, "1. Datei auswählen", 23, 11, 332, 66},
            {IDC_GROUP_A, Ctl::Radio, "Gruppe A", 58, 105, 46, 10, WS_GROUP | WS_TABSTOP},
            {IDC_GROUP_B, Ctl::Radio, "Gruppe B", 58, 118, 46, 10},
            {IDC_STATIC, Ctl::GroupBox,
             "2. Gruppe auswählen und Einstellungen anpassen (nur für HTML-Dateien)", 23, 90, 332, 70},
            {IDC_PRELIMINARY, Ctl::Check, "vorläufiges Ergebnis", 58, 132, 100, 10, WS_TABSTOP},
            {IDC_COLUMNWISE, Ctl::Check, "Daten spaltenweise einlesen", 58, 144, 128, 10, WS_TABSTOP},
            Named("Zeilen der Tabelle", {IDC_TABLE_ROWS, Ctl::Edit, "", 187, 142, 24, 12, kEdit}),
            LabelFor(IDC_TABLE_ROWS, {IDC_TABLE_ROWS_LABEL, Ctl::Static, "Zeilen x", 215, 144, 34, 8}),
            Named("Spalten der Tabelle", {IDC_TABLE_COLUMNS, Ctl::Edit, "", 251, 142, 24, 12, kEdit}),
            LabelFor(IDC_TABLE_COLUMNS, {IDC_TABLE_COLUMNS_LABEL, Ctl::Static, "Spalten", 279, 144, 34, 8}),
            Named("Such-Schema ändern",
                  {IDC_SEARCH_SCHEME, Ctl::Button, "Such-Schema:", 112, 104, 52, 12, WS_TABSTOP}),
            Named("Such-Schema: Gruppe", {IDC_GROUP_MARKER, Ctl::Edit, "", 165, 104, 166, 12, kReadOnly}),
            Named("Such-Schema: Start-Codon", {IDC_START_CODON, Ctl::Edit, "", 165, 119, 24, 12, kReadOnly}),
            Named("Such-Schema: Stop-Codon", {IDC_STOP_CODON, Ctl::Edit, "", 232, 119, 40, 12, kReadOnly}),
            {IDC_STATIC, Ctl::Static, "[ABCDE*]", 193, 119, 35, 12, SS_CENTER | SS_SUNKEN},
            Named("Importierte Lösungen",
                  {IDC_IMPORTED_SOLUTIONS, Ctl::AnswerEdit, "", 40, 187, 297, 12, kEdit | ES_UPPERCASE}),
            {IDC_IMPORT, Ctl::Button, "Importieren", 163, 220, 50, 14, WS_TABSTOP},
            {IDC_IMPORTED_POS, Ctl::Edit, "", 163, 202, 27, 12, kNumberShown},
            LabelFor(IDC_IMPORTED_POS, {IDC_STATIC, Ctl::Static, "Frage", 139, 204, 19, 8}),
            Named("Anzahl der Lösungen", {IDC_IMPORTED_COUNT, Ctl::Edit, "", 211, 202, 27, 12, kNumberShown}),
            LabelFor(IDC_IMPORTED_COUNT, {IDC_STATIC, Ctl::Static, "von", 193, 204, 13, 8}),
            {IDC_STATIC, Ctl::GroupBox, "3. Lösungen importieren", 23, 172, 332, 67},
            {IDC_ACCEPT, Ctl::DefButton, "Übernehmen", 133, 252, 50, 14, WS_TABSTOP},
            {IDCANCEL, Ctl::Button, "Abbrechen", 194, 252, 50, 14, WS_TABSTOP},
        },
    };
    return tpl;
}

// Switched on and off together by EnableHtmlSettings. The two mode buttons are not among them,
// since they must stay usable to get back to HTML.
constexpr int kHtmlSettings[] = {IDC_GROUP_A,       IDC_GROUP_B,       IDC_PRELIMINARY,
                                 IDC_COLUMNWISE,    IDC_TABLE_ROWS,    IDC_TABLE_ROWS_LABEL,
                                 IDC_SEARCH_SCHEME, IDC_TABLE_COLUMNS, IDC_TABLE_COLUMNS_LABEL,
                                 IDC_GROUP_MARKER,  IDC_START_CODON,   IDC_STOP_CODON};

constexpr int kControlsWithTips[] = {IDC_COLUMNWISE, IDC_IMPORT_BROWSE, IDC_PRELIMINARY,   IDC_IMPORT,
                                     IDC_ACCEPT,     IDC_SEARCH_SCHEME, IDC_TABLE_COLUMNS, IDC_TABLE_ROWS};

constexpr KeyChoiceIds kKeyChoiceIds{IDC_GROUP_A, IDC_PRELIMINARY, IDC_COLUMNWISE, IDC_TABLE_ROWS,
                                     IDC_TABLE_COLUMNS};
} // namespace

// The filter lets eventFilter see the file field's events, so that a typed name can be judged once
// the field is left.
CImportSolutionsDlg::CImportSolutionsDlg(QWidget* pParent) : CDialog(ImportTemplate(), pParent) {
    if (QWidget* file = GetDlgItem(IDC_IMPORT_FILE))
        file->installEventFilter(this);
}

// Qt deletes the child widgets in the base class destructor, when this class's members are already
// gone. Taking the filter off here keeps late events of the file field away from them.
CImportSolutionsDlg::~CImportSolutionsDlg() {
    if (QWidget* file = GetDlgItem(IDC_IMPORT_FILE))
        file->removeEventFilter(this);
}

// Each transfer has its check right behind it. A refused field ends the read, so members further
// down keep their former values; a key longer than 255 letters, for example, stops it before the
// file type and the table size.
void CImportSolutionsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_IMPORT_FILE, m_strFile);
    DDV_MaxChars(pDX, m_strFile, 1024);
    DDX_Text(pDX, IDC_IMPORTED_SOLUTIONS, m_strImported);
    DDV_MaxChars(pDX, m_strImported, 255);
    DDX_Control(pDX, IDC_IMPORTED_SOLUTIONS, m_ctlImported);
    DDX_Text(pDX, IDC_GROUP_MARKER, m_strGroupMarker);
    DDV_MaxChars(pDX, m_strGroupMarker, 500);
    DDX_Text(pDX, IDC_START_CODON, m_strStartCodon);
    DDV_MaxChars(pDX, m_strStartCodon, 50);
    DDX_Text(pDX, IDC_STOP_CODON, m_strStopCodon);
    DDV_MaxChars(pDX, m_strStopCodon, 50);
    DDX_Radio(pDX, IDC_IMPORT_HTML, m_nFileType);
    DDX_KeyGroup(pDX, kKeyChoiceIds, KeyFields());
    DDX_Text(pDX, IDC_IMPORTED_POS, m_nImportedPos);
    // One more than the largest count: with 255 letters and the caret behind the last one,
    // m_nCaretIndex is 255 and the position shown is 256.
    DDV_MinMaxInt(pDX, m_nImportedPos, 0, 256);
    DDX_Text(pDX, IDC_IMPORTED_COUNT, m_nImportedCount);
    DDV_MinMaxInt(pDX, m_nImportedCount, 0, 255);
    DDX_KeyTable(pDX, kKeyChoiceIds, KeyFields());
}

BOOL CImportSolutionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableHtmlSettings(m_nFileType == 0 ? TRUE : FALSE);
    EnableToolTips(TRUE);

    m_scheme = LoadSearchScheme(GetDefaultSearchScheme());
    m_strGroupMarker = m_scheme.strGroupA;
    m_strStartCodon = m_scheme.strStartCodon;
    m_strStopCodon = m_scheme.strStopCodon;

    // Starting values for a dialog without stored choices; 18 rows of 6 columns give 108 cells.
    // The stored ones replace them below if LoadImportChoices returns any.
    m_bColumnwise = TRUE;
    m_nTableRows = 18;
    m_nTableColumns = 6;
    // After the first accepted import the dialog opens with its choices.
    if (std::optional<ImportChoices> last = LoadImportChoices()) {
        m_nFileType = last->nFileType;
        KeyFields().Set(last->key);
        // Has to follow KeyFields().Set, which brings in the stored group: the marker must be that
        // of the group now in m_nGroup.
        m_strGroupMarker = m_nGroup == 0 ? m_scheme.strGroupA : m_scheme.strGroupB;
        EnableHtmlSettings(m_nFileType == 0 ? TRUE : FALSE);
    }
    UpdateData(FALSE);
    return TRUE;
}

bool CImportSolutionsDlg::eventFilter(QObject* watched, QEvent* event) {
    // A name typed or pasted into the file field decides the type once the field is left.
    if (std::optional<CWin1252String> typed =
            RetypedFileName(*this, IDC_IMPORT_FILE, watched, event, m_strTypeDecidedFor)) {
        m_strFile = std::move(*typed);
        // Only the mode is shown: what was typed into the other fields stays.
        SetTypeByExtension(FromAnsi(m_strFile), false);
    }
    return CDialog::eventFilter(watched, event);
}

// Turns the extension into the mode: "key.html" gives m_nFileType 0 with the marker of the chosen
// group, "key.csv" gives 1 and an empty marker. m_strFile must already hold the name, since it is
// remembered here so that the same name does not decide again and undo a mode picked by hand.
void CImportSolutionsDlg::SetTypeByExtension(const QString& path, bool bShowAll) {
    m_strTypeDecidedFor = m_strFile;
    // A sheet (.mrk) is no key this dialog reads as such: it is taken for text.
    if (KeyFileTypeOf(path) == KeyFileType::Html) {
        EnableHtmlSettings(TRUE);
        m_nFileType = 0;
        m_strGroupMarker = m_nGroup == 0 ? m_scheme.strGroupA : m_scheme.strGroupB;
        m_strStartCodon = m_scheme.strStartCodon;
        m_strStopCodon = m_scheme.strStopCodon;
    } else {
        EnableHtmlSettings(FALSE);
        m_nFileType = 1;
        m_strGroupMarker.clear();
    }
    if (bShowAll) {
        UpdateData(FALSE);
        return;
    }
    if (auto* radio =
            qobject_cast<QAbstractButton*>(GetDlgItem(m_nFileType == 0 ? IDC_IMPORT_HTML : IDC_IMPORT_TEXT)))
        radio->setChecked(true);
    for (auto [id, text] :
         {std::pair{IDC_GROUP_MARKER, &m_strGroupMarker}, std::pair{IDC_START_CODON, &m_strStartCodon},
          std::pair{IDC_STOP_CODON, &m_strStopCodon}})
        if (auto* edit = qobject_cast<CEdit*>(GetDlgItem(id))) {
            // Without this, writing the first field could reach OnEditChange, whose
            // UpdateData(TRUE) would read the old codons from the other two fields into the very
            // members that are still to be shown.
            const QSignalBlocker quiet(edit); // not a change the user made
            edit->SetWindowText(*text);
        }
}

QString CImportSolutionsDlg::FilePath() const {
    return KeyFilePath(m_strChosenPath, m_strFile);
}

void CImportSolutionsDlg::EnableHtmlSettings(BOOL bEnable) {
    EnableControls(*this, kHtmlSettings, bEnable != FALSE);
}

void CImportSolutionsDlg::OnButton(int id) {
    switch (id) {
    case IDC_IMPORT_BROWSE:
        OnBrowse();
        break;
    case IDC_IMPORT:
        OnImport();
        break;
    case IDC_GROUP_A:
        OnGroupA();
        break;
    case IDC_GROUP_B:
        OnGroupB();
        break;
    case IDC_PRELIMINARY:
        OnPreliminary();
        break;
    case IDC_IMPORT_HTML:
        OnHtml();
        break;
    case IDC_IMPORT_TEXT:
        OnText();
        break;
    case IDC_ACCEPT:
        OnAccept();
        break;
    case IDC_SEARCH_SCHEME:
        OnSearchScheme();
        break;
    case IDC_COLUMNWISE:
        OnColumnwise();
        break;
    default:
        break;
    }
}

void CImportSolutionsDlg::OnEditChange(int id) {
    if (id == IDC_GROUP_MARKER)
        OnChangeGroupMarker();
    else if (id == IDC_STOP_CODON)
        OnChangeStopCodon();
    else if (id == IDC_START_CODON)
        OnChangeStartCodon();
}

QString CImportSolutionsDlg::OnToolTipText(int id) const {
    if (std::find(std::begin(kControlsWithTips), std::end(kControlsWithTips), id) ==
        std::end(kControlsWithTips))
        return {};
    return CDialog::OnToolTipText(id);
}

// Cancelling clears the chosen file as well; either way the mode is then decided anew from the
// path, which is empty after a cancel.
void CImportSolutionsDlg::OnBrowse() {
    QString filter = LoadQString(IDS_SOLUTION_FILTER,
                                 "HTML-Dateien (*.htm; *.html)|*.htm;*.html|Text-Dateien (*.txt)|*.txt|"
                                 "Komma-separierte Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*||");
    CFileDialog dlg(TRUE, QStringLiteral("htm;html"), QStringLiteral("*.htm;*.html"),
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, nullptr);
    dlg.SetTitle(QStringLiteral("Lösungen importieren"));
    dlg.SetInitialDir(RememberedFolder(FolderOf::Solutions));
    if (dlg.DoModal() == IDOK) {
        // The full path is kept beside its Windows-1252 form, because ToAnsi cannot express every
        // character a file name may contain.
        m_strChosenPath = dlg.GetPathName();
        m_strFile = ToAnsi(m_strChosenPath);
    } else {
        m_strChosenPath.clear();
        m_strFile.clear();
    }
    SetTypeByExtension(m_strChosenPath);
}

void CImportSolutionsDlg::OnHtml() {
    EnableHtmlSettings(TRUE);
    m_strGroupMarker = m_nGroup == 0 ? m_scheme.strGroupA : m_scheme.strGroupB;
    m_strStartCodon = m_scheme.strStartCodon;
    m_strStopCodon = m_scheme.strStopCodon;
    m_nFileType = 0;
    UpdateData(FALSE);
}

// Only the shown copies are emptied. m_scheme keeps the markers, so OnHtml can bring them back.
void CImportSolutionsDlg::OnText() {
    m_strGroupMarker.clear();
    m_strStartCodon.clear();
    m_strStopCodon.clear();
    m_nFileType = 1;
    EnableHtmlSettings(FALSE);
    UpdateData(FALSE);
}

// The group is stored in either mode, but the marker changes only in HTML mode; in text mode it is
// left alone, and OnHtml later picks it by m_nGroup.
void CImportSolutionsDlg::OnGroupA() {
    if (m_nFileType == 0)
        m_strGroupMarker = m_scheme.strGroupA;
    m_nGroup = 0;
    UpdateData(FALSE);
}

void CImportSolutionsDlg::OnGroupB() {
    if (m_nFileType == 0)
        m_strGroupMarker = m_scheme.strGroupB;
    m_nGroup = 1;
    UpdateData(FALSE);
}

// Reading the form brings the new tick into m_bPreliminary, from which ImportFile takes it. The
// four handlers below do the same for their controls.
void CImportSolutionsDlg::OnPreliminary() {
    UpdateData(TRUE);
}
void CImportSolutionsDlg::OnColumnwise() {
    UpdateData(TRUE);
}
void CImportSolutionsDlg::OnChangeGroupMarker() {
    UpdateData(TRUE);
}
void CImportSolutionsDlg::OnChangeStartCodon() {
    UpdateData(TRUE);
}
void CImportSolutionsDlg::OnChangeStopCodon() {
    UpdateData(TRUE);
}

void CImportSolutionsDlg::OnImport() {
    CWin1252String noFile = LoadString(IDS_NO_FILE_CHOSEN, "Keine Datei ausgewählt.");
    CWin1252String errorCaption = LoadString(IDS_ERROR_CAPTION, "Fehler");
    UpdateData(TRUE);
    // Covers a name that has not been judged yet when the import starts. If the name is unchanged,
    // a mode the user has since picked by hand stays.
    if (m_strFile != m_strTypeDecidedFor)
        SetTypeByExtension(FromAnsi(m_strFile));
    if (m_strFile.empty())
        MessageBox(noFile, errorCaption, MB_ICONSTOP | MB_OK, this);
    else
        ImportFile(m_strFile, m_ctlImported, m_nFileType);
}

// Scans with the settings held in the members, so the form must have been read before. The letters
// go straight into the widget; an empty result clears it and is reported, and the note on
// preliminary results appears only when letters were found.
void CImportSolutionsDlg::ImportFile(CWin1252View strPath, CAnswerEdit* pField, int nFileType) {
    CWin1252String errorCaption = LoadString(IDS_ERROR_CAPTION, "Fehler");
    CWin1252String attention = LoadString(IDS_ATTENTION_CAPTION, "Achtung!");

    SolutionScanOptions options;
    options.textFile = nFileType != 0 ? TRUE : FALSE;
    options.groupMarker = m_strGroupMarker;
    options.startCodon = m_strStartCodon;
    options.stopCodon = m_strStopCodon;
    options.preliminary = m_bPreliminary;
    options.columnwise = m_bColumnwise;
    options.tableRows = m_nTableRows;
    options.tableColumns = m_nTableColumns;

    // Only the dialog's own file name can have a path from the file dialog behind it; another name
    // is converted from its Windows-1252 form.
    QString path = strPath == m_strFile ? FilePath() : FromAnsi(strPath);
    KeyReading scan = ReadSolutionKey(NativePath(path), strPath, options);
    if (!scan.bOpened)
        MessageBox(scan.strError, errorCaption, MB_ICONSTOP | MB_OK, this);

    if (pField) {
        // The field cannot hold more than its widget's capacity; no need to build a longer text.
        size_t capacity = static_cast<size_t>(std::max(pField->maxLength(), 0));
        // The lower bound of 0 above matters, as a negative length would become a huge number as
        // size_t. With a capacity of 300, a scan of 400 letters keeps its first 300.
        if (scan.letters.size() > capacity)
            scan.letters.resize(capacity);
        pField->SetWindowText(scan.letters);
    }

    if (scan.letters.empty())
        MessageBox(NoKeyDataText(), attention, MB_ICONINFORMATION | MB_OK, this);
    else if (m_bPreliminary)
        MessageBox(PreliminaryNoticeText(), attention, MB_ICONINFORMATION | MB_OK, this);
    // Brings the letters just put into the widget into m_strImported, which OnAccept counts and
    // the caller takes.
    UpdateData(TRUE);
}

// Takes caret and length from the widget and makes position and count follow them. The caret index
// starts at 0, so in front of the first letter the position shown is 1.
void CImportSolutionsDlg::OnAnswerEditNotify(int wParam, QWidget* field) {
    (void)wParam;
    auto* edit = m_ctlImported ? m_ctlImported : qobject_cast<CAnswerEdit*>(field);
    // The two displays only mirror the field; they are refreshed before the controls are read, so a
    // count left over from a text that was too long is never refused. While the field holds more
    // letters than it may keep, the read would stop at it with its message after every key, which
    // makes cutting the text by hand next to impossible: then only the displays change, and
    // "Übernehmen" still refuses the long text.
    if (edit) {
        for (auto [id, value] : {std::pair{IDC_IMPORTED_POS, edit->m_nCaretIndex + 1},
                                 std::pair{IDC_IMPORTED_COUNT, edit->m_nTextLength}})
            if (auto* display = qobject_cast<CEdit*>(GetDlgItem(id)))
                display->SetWindowText(DecimalText(value));
        if (edit->m_nTextLength > 255) {
            m_strImported = edit->GetWindowText();
            m_nImportedPos = edit->m_nCaretIndex + 1;
            m_nImportedCount = edit->m_nTextLength;
            return;
        }
    }
    UpdateData(TRUE);
    // Set from the widget again, because a read refused at an earlier field leaves both members at
    // their old values.
    if (edit) {
        m_nImportedPos = edit->m_nCaretIndex + 1;
        m_nImportedCount = edit->m_nTextLength;
    }
    UpdateData(FALSE);
}

// The letters are counted after a fresh read, so corrections made by hand are included. The count
// fills the %i of the question: 180 letters ask about 180 questions. An empty key gets a message
// and the dialog stays open.
void CImportSolutionsDlg::OnAccept() {
    CWin1252String question = LoadString(
        IDS_ACCEPT_QUESTION, "Es wurden %i Fragen importiert. Sollen diese jetzt übernommen werden "
                             "(die bisherigen Daten werden dabei überschrieben)?");
    CWin1252String caption = LoadString(IDS_SURE_CAPTION, "Bist du sicher?");
    UpdateData(TRUE);
    int n = static_cast<int>(m_strImported.size());
    if (n > 0) {
        if (MessageBox(Sprintf(question, {n}), caption, MB_ICONQUESTION | MB_YESNO, this) == IDYES) {
            CDialog::OnOK();
            // CDialog::OnOK may refuse to close, for example over a key that is too long. Choices
            // and folder are stored only once the result is IDOK, so a refused attempt leaves them
            // as they were.
            if (Result() == IDOK) {
                SaveImportChoices({m_nFileType, KeyFields().Get()});
                // A key can also be typed in without a file, and then there is no folder to
                // remember.
                if (!m_strFile.empty())
                    RememberFolder(FolderOf::Solutions, FilePath());
            }
        }
    } else {
        MessageBox(LoadString(IDS_NOTHING_TO_ACCEPT, "Keine Daten vorhanden."),
                   LoadString(IDS_ERROR_CAPTION, "Fehler"), MB_ICONINFORMATION | MB_OK, this);
    }
}

void CImportSolutionsDlg::OnSearchScheme() {
    CSearchSchemeDlg dlg(this, m_scheme.strGroupA, m_scheme.strGroupB, m_scheme.strStartCodon,
                         m_scheme.strStopCodon);
    // The scheme dialog reports acceptance as IDYES, not IDOK. Both group markers are taken over,
    // but just the chosen group's is shown; the codons apply to both groups.
    if (dlg.DoModal() == IDYES) {
        m_scheme = {dlg.m_strGroupA, dlg.m_strGroupB, dlg.m_strStartCodon, dlg.m_strStopCodon};
        m_strGroupMarker = m_nGroup == 0 ? m_scheme.strGroupA : m_scheme.strGroupB;
        m_strStartCodon = m_scheme.strStartCodon;
        m_strStopCodon = m_scheme.strStopCodon;
        SaveSearchScheme({m_scheme.strGroupA, m_scheme.strGroupB, m_strStartCodon, m_strStopCodon});
    }
    UpdateData(FALSE);
}

// Bundles the five key settings for data exchange and for storing. The order must match
// KeyChoiceFields: preliminary and columnwise share a type, as do rows and columns, so a swapped
// pair would still compile.
KeyChoiceFields CImportSolutionsDlg::KeyFields() {
    return {m_nGroup, m_bPreliminary, m_bColumnwise, m_nTableRows, m_nTableColumns};
}
