#include "window/MarkReckonView.h"

#include "base/StringTable.h"
#include "base/Text.h"
#include "cli/GroupRun.h"
#include "core/Evaluate.h"
#include "dialogs/AnswerImport.h"
#include "dialogs/CompareSolutionsDlg.h"
#include "dialogs/GradeCalcDlg.h"
#include "dialogs/ImportSolutionsDlg.h"
#include "dialogs/TotalScoreDlg.h"
#include "grademath/GradeMath.h"
#include "grademath/GroupStats.h"
#include "print/DC.h"
#include "report/GroupReport.h"
#include "report/Report.h"
#include "report/SheetPrint.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PrintDialogs.h"
#include "window/FormTemplate.h"
#include "window/Paste.h"
#include "window/Resource.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
CWin1252String FieldShare(CWin1252View text, const QLineEdit* field) {
    return field ? text.substr(0, static_cast<size_t>(field->maxLength())) : text;
}
} // namespace

CMarkReckonView::CMarkReckonView(QWidget* parent) : CFormView(MarkReckonFormTemplate(), parent) {
    // Tab goes round the form's controls; the scroll area itself takes no focus.
    setFocusPolicy(Qt::NoFocus);
    // Paste depends on the focused field and on the clipboard.
    connect(qApp, &QApplication::focusChanged, this, &CMarkReckonView::commandStateChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &CMarkReckonView::commandStateChanged);
}

CMarkReckonView::~CMarkReckonView() {
    // The focus moves while the widgets go; no signal may reach this half-destroyed view.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
}

void CMarkReckonView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ANSWERS, m_editAnswers);
    DDX_Control(pDX, IDC_SOLUTIONS, m_editSolutions);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
    DDV_MaxChars(pDX, m_strComment, 80);
    DDX_Text(pDX, IDC_SOLUTIONS, m_strSolutions);
    DDV_MaxChars(pDX, m_strSolutions, 255);
    DDX_Text(pDX, IDC_SOLUTIONS_POS, m_nSolutionsPos);
    DDV_MinMaxInt(pDX, m_nSolutionsPos, 0, 256);
    DDX_Text(pDX, IDC_SOLUTIONS_COUNT, m_nSolutionsCount);
    DDV_MinMaxInt(pDX, m_nSolutionsCount, 0, 255);
    DDX_Text(pDX, IDC_ANSWERS, m_strAnswers);
    DDV_MaxChars(pDX, m_strAnswers, 255);
    DDX_Text(pDX, IDC_ANSWERS_POS, m_nAnswersPos);
    DDV_MinMaxInt(pDX, m_nAnswersPos, 0, 256);
    DDX_Text(pDX, IDC_ANSWERS_COUNT, m_nAnswersCount);
    DDV_MinMaxInt(pDX, m_nAnswersCount, 0, 255);
    DDX_Check(pDX, IDC_COLOURED, m_bColoured);
    DDX_Text(pDX, IDC_COLUMNS, m_nColumns);
    DDV_MinMaxInt(pDX, m_nColumns, 1, 7);
    DDX_Text(pDX, IDC_ROWS, m_nRows);
    DDV_MinMaxInt(pDX, m_nRows, 1, 40);
}

namespace {
// Clipboard text in the answer fields' cleaned form; the text ends at its first zero byte.
QString CleanedPaste(const QString& text) {
    CWin1252String bytes = ToAnsi(text);
    if (size_t nul = bytes.find('\0'); nul != CWin1252String::npos)
        bytes.resize(nul);
    return FromAnsi(CleanPasteText(bytes));
}
} // namespace

void CMarkReckonView::OnInitialUpdate() {
    // Text that reaches the answer fields by a middle-click, a drop or an input method is cleaned
    // like the paste command's.
    for (int id : {IDC_ANSWERS, IDC_SOLUTIONS})
        if (auto* field = qobject_cast<CEdit*>(GetDlgItem(id)))
            field->SetPasteFilter(CleanedPaste);
    if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_ROWS_SPIN)))
        spin->SetRange(1, 40);
    if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_COLUMNS_SPIN)))
        spin->SetRange(1, 7);
    EnableToolTips(TRUE);
    CFormView::OnInitialUpdate();
}

void CMarkReckonView::OnUpdate() {
    // The load below reports nothing, so the fields are asked to report once it is over; a
    // button release counts as no change and leaves the document unmodified.
    for (int id : {IDC_ANSWERS, IDC_SOLUTIONS}) {
        if (QWidget* field = GetDlgItem(id))
            QCoreApplication::postEvent(field, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0),
                                                               QPointF(0, 0), Qt::LeftButton, Qt::NoButton,
                                                               Qt::NoModifier));
    }
    if (CMarkReckonDoc* doc = GetDocument()) {
        // The fields take no more than they hold, and their report sets these members to what
        // they took; a huge string from a file stays whole in the document alone.
        m_strAnswers = FieldShare(doc->m_data.m_strAnswers, m_editAnswers);
        m_strSolutions = FieldShare(doc->m_data.m_strSolutions, m_editSolutions);
        m_strComment = doc->m_data.m_strComment;
    }
    SetEvaluated(FALSE);
    UpdateData(FALSE);
}

void CMarkReckonView::OnCommand(int id) {
    switch (id) {
    case IDC_EVALUATE:
        OnEvaluate();
        break;
    case IDC_COLOURED:
        OnColoured();
        break;
    case IDC_BROWSE_ANSWERS:
    case ID_TOOLS_IMPORT_ANSWERS:
        OnImportAnswers();
        break;
    case IDC_BROWSE_SOLUTIONS:
    case ID_TOOLS_IMPORT_SOLUTIONS:
        OnImportSolutions();
        break;
    case ID_TOOLS_TOTALSCORE:
        OnTotalScore();
        break;
    case ID_TOOLS_COMPARE_SOLUTIONS:
        OnCompareSolutions();
        break;
    case ID_TOOLS_GRADE:
        OnGradeCalc();
        break;
    case ID_TOOLS_GROUP_REPORT:
        OnGroupReport();
        break;
    case ID_EDIT_PASTE:
        OnEditPaste();
        break;
    default:
        break;
    }
}

void CMarkReckonView::OnEditChange(int id) {
    if (id == IDC_COMMENT)
        OnChangeComment();
}

void CMarkReckonView::OnColoured() {
    UpdateData(TRUE);
}

void CMarkReckonView::OnChangeComment() {
    UpdateData(TRUE);
    if (CMarkReckonDoc* doc = GetDocument()) {
        doc->SetModifiedFlag(TRUE);
        doc->m_data.m_strComment = m_strComment;
    }
}

void CMarkReckonView::OnAnswerEditNotify(int wParam, QWidget* /*field*/) {
    if (!UpdateData(TRUE)) {
        // The exchange stopped at an earlier field (a sheet from elsewhere with an over-long
        // comment, say); what the user typed must still reach the document.
        if (m_editAnswers)
            m_strAnswers = m_editAnswers->GetWindowText();
        if (m_editSolutions)
            m_strSolutions = m_editSolutions->GetWindowText();
    }
    if (wParam != 0) {
        if (CMarkReckonDoc* doc = GetDocument()) {
            doc->SetModifiedFlag(TRUE);
            doc->m_data.m_strAnswers = m_strAnswers;
            doc->m_data.m_strSolutions = m_strSolutions;
        }
        SetEvaluated(FALSE);
    }
    if (m_editAnswers) {
        m_nAnswersPos = m_editAnswers->m_nCaretIndex + 1;
        m_nAnswersCount = m_editAnswers->m_nTextLength;
    }
    if (m_editSolutions) {
        m_nSolutionsPos = m_editSolutions->m_nCaretIndex + 1;
        m_nSolutionsCount = m_editSolutions->m_nTextLength;
    }
    UpdateData(FALSE);
}

void CMarkReckonView::OnVScroll(UINT nSBCode, UINT nPos, QWidget* pScrollBar) {
    if (nSBCode == SB_ENDSCROLL)
        return;
    // The form's own scroll bar comes without a control and scrolls by itself.
    if (pScrollBar) {
        const int id = GetDlgCtrlID(pScrollBar);
        if (id == IDC_ROWS_SPIN || id == IDC_COLUMNS_SPIN)
            UpdateData(TRUE);
    }
    CFormView::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CMarkReckonView::SetEvaluated(BOOL bEvaluated) {
    bEvaluated = bEvaluated ? TRUE : FALSE;
    if (m_bEvaluated == bEvaluated)
        return;
    m_bEvaluated = bEvaluated;
    emit commandStateChanged();
}

void CMarkReckonView::OnEvaluate() {
    QWidget* owner = window();
    if (m_nAnswersCount != m_nSolutionsCount) {
        const CWin1252String format = LoadString(
            61451,
            "Die Anzahl der gegebenen Antworten (= %i) stimmt nicht mit der Anzahl der Lösungen (= %i) "
            "überein.\nSoll trotzdem eine Auswertung vorgenommen werden?");
        if (MessageBox(Sprintf(format, {m_nAnswersCount, m_nSolutionsCount}), LoadString(61447, "Achtung!"),
                       MB_YESNO | MB_ICONQUESTION, owner) != IDYES)
            return;
    }
    CMarkReckonDoc* doc = GetDocument();
    if (!doc)
        return;
    EvaluationResult result = Evaluate(m_strAnswers, m_strSolutions);
    doc->m_astrEvaluation = std::move(result.astrLines);

    const CWin1252String summary = LoadString(
        61455, "Um eine ausführliche Auswertung zu erhalten, klicke\nauf das Drucker-Symbol oder wähle "
               "'Datei->Drucken...'\nbzw. 'Datei->Auswertung ansehen' im Menü.\n\nZusammenfassung:\n"
               "      %i richtige Antworten\n      %i gewertete Fragen (von %i)\n      %1.2f%% korrekt.");
    MessageBox(Sprintf(summary, {result.nCorrect, result.nScored, result.nQuestions,
                                 static_cast<double>(result.fPercent)}),
               LoadString(61454, "Auswertung"), MB_OK | MB_ICONINFORMATION, owner);

    // Only the first evaluation after a change goes to the total score memory.
    if (!m_bEvaluated)
        RecordEvaluation(result.nCorrect, result.nScored);
    m_nPoints = result.nCorrect;
    m_nScoredQuestions = result.nScored;
    m_nPassLimit = PassLimit60(result.nScored);
    SetEvaluated(TRUE);
}

void CMarkReckonView::OnTotalScore() {
    CTotalScoreDlg dlg(nullptr, m_anPartCorrect, m_anPartQuestions);
    dlg.DoModal(); // no OK button: every way of closing hands the totals over
    TakeTotalScore(dlg, m_anPartCorrect, m_anPartQuestions, m_nEvalCount, m_nPoints, m_nScoredQuestions,
                   m_nPassLimit);
}

void CMarkReckonView::OnImportAnswers() {
    const QString path = GetAnswerFileName(window());
    if (!path.isEmpty())
        ImportAnswerFile(path, m_editAnswers, window());
}

void CMarkReckonView::OnImportSolutions() {
    CImportSolutionsDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    // A content change of the field: it reports it, and the document takes the new solutions.
    if (auto* field = qobject_cast<CEdit*>(GetDlgItem(IDC_SOLUTIONS)))
        field->SetWindowText(dlg.m_strImported);
}

void CMarkReckonView::OnCompareSolutions() {
    CCompareSolutionsDlg dlg(nullptr, m_strAnswers, m_strSolutions);
    if (dlg.DoModal() != IDOK)
        return;
    // Taken over like an import: the field reports the change and the document follows.
    if (auto* field = qobject_cast<CEdit*>(GetDlgItem(IDC_SOLUTIONS)))
        field->SetWindowText(dlg.m_strNewKey);
}

void CMarkReckonView::OnGradeCalc() {
    CGradeCalcDlg dlg(nullptr, m_nPoints, m_nScoredQuestions, m_nPassLimit);
    dlg.DoModal();
}

void CMarkReckonView::OnGroupReport() {
    CImportSolutionsDlg keyDlg;
    keyDlg.setWindowTitle(QStringLiteral("Gruppenauswertung: Lösungen"));
    if (keyDlg.DoModal() != IDOK)
        return;
    CFileDialog filesDlg(
        TRUE, QStringLiteral("txt"), QStringLiteral("*.txt"),
        OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
        QStringLiteral("Antwortdateien (*.txt *.csv *.mrk)|*.txt;*.csv;*.mrk|Alle Dateien (*.*)|*.*||"),
        window());
    filesDlg.SetTitle(QStringLiteral("Gruppenauswertung: Antwortdateien wählen"));
    if (filesDlg.DoModal() != IDOK)
        return;
    CGroupStats stats(keyDlg.m_strImported);
    const QStringList problems = AddAnswerFiles(stats, filesDlg.GetPathNames());
    if (!problems.isEmpty())
        MessageBox(ToAnsi(problems.join(QLatin1Char('\n'))), "Gruppenauswertung"_w1252,
                   MB_ICONEXCLAMATION | MB_OK, window());
    GroupReportInput in;
    in.strTitle = QFileInfo(FromAnsi(keyDlg.m_strFile)).fileName();
    in.nPassLimit = GradeCalcPassLimit60(stats.ScoredQuestions());
    CGroupReportPrintHost host(stats, in);
    const PrintOutcome outcome = PrintPreview(host, window(), QStringLiteral("Gruppenauswertung"), {},
                                              QStringLiteral("Gruppenauswertung"));
    if (!outcome.bOk && !outcome.bCancelled)
        MessageBox(ToAnsi(outcome.strError), "Gruppenauswertung"_w1252, MB_ICONSTOP | MB_OK, window());
}

void CMarkReckonView::EvaluateSilently() {
    CMarkReckonDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->m_astrEvaluation = Evaluate(doc->m_data.m_strAnswers, doc->m_data.m_strSolutions).astrLines;
    SetEvaluated(TRUE);
}

BOOL CMarkReckonView::OnPreparePrinting(CPrintInfo* pInfo) {
    const CMarkReckonDoc* doc = GetDocument();
    const std::int64_t upper = doc ? static_cast<std::int64_t>(doc->m_astrEvaluation.size()) - 1 : -1;
    // A count past what a run can number is handed on whole, so the run is refused, not cut short.
    pInfo->SetMaxPage(
        static_cast<UINT>(std::min<std::int64_t>(ReportPageCount(upper, m_nColumns, m_nRows), UINT_MAX)));
    return DoPreparePrinting(pInfo);
}

void CMarkReckonView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    const CMarkReckonDoc* doc = GetDocument();
    // The same input and drawing as a print run without the window (CSheetPrintHost).
    const ReportInput in = doc ? SheetInputOf(*doc, m_nColumns, m_nRows, m_bColoured != FALSE)
                               : ReportInput{{}, {}, m_nColumns, m_nRows, m_bColoured != FALSE};
    PrintReportPage(*pDC, in, static_cast<int>(pInfo->m_nCurPage), m_nCurrentPage);
}

void CMarkReckonView::PrintPageHeader(CDC* pDC) {
    const CMarkReckonDoc* doc = GetDocument();
    ::PrintPageHeader(*pDC, doc ? ToAnsi(doc->GetTitle()) : CWin1252String());
}

void CMarkReckonView::PrintPageFooter(CDC* pDC) {
    ::PrintPageFooter(*pDC, m_nCurrentPage);
}

BOOL CMarkReckonView::IsEditWindow(QWidget* pWnd) {
    return qobject_cast<CEdit*>(pWnd) != nullptr ? TRUE : FALSE;
}

CWin1252String CMarkReckonView::FilterPasteLine(CWin1252String line) {
    return ::FilterPasteLine(std::move(line));
}

bool CMarkReckonView::OnUpdateEditPaste() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !IsEditWindow(focus))
        return false;
    const DWORD style = static_cast<CEdit*>(focus)->GetStyle();
    if ((style & ES_READONLY) || !(style & ES_UPPERCASE))
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasText();
}

void CMarkReckonView::OnEditPaste() {
    // The command only runs while it is enabled, as a disabled menu entry or key would not.
    if (!OnUpdateEditPaste())
        return;
    auto* edit = static_cast<CEdit*>(QApplication::focusWidget());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(CleanedPaste(clipboard->text()));
    edit->Paste();
}
