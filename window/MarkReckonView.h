#pragma once
#include "core/MarkReckonDoc.h"
#include "grademath/TotalScoreMemory.h"
#include "print/Print.h"
#include "widgets/AnswerEdit.h"
#include "widgets/FormView.h"

#include <string>

// The program's only view: the form with answers, solutions, comment and layout settings. It
// holds the total score memory (m_anPartCorrect, m_anPartQuestions, m_nEvalCount).
class CMarkReckonView : public CFormView, public CPrintHost, public CTotalScoreMemory {
    Q_OBJECT
public:
    explicit CMarkReckonView(QWidget* parent = nullptr);
    ~CMarkReckonView() override;

    CMarkReckonDoc* GetDocument() const { return static_cast<CMarkReckonDoc*>(CFormView::GetDocument()); }

    void OnInitialUpdate() override;
    void OnUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Commands the frame routes to the view.
    void OnEvaluate();
    void OnTotalScore();
    void OnImportAnswers();
    void OnImportSolutions();
    void OnCompareSolutions();
    void OnGradeCalc();
    // "Gruppenauswertung...": a key as "Lösungen importieren" reads it, then answer files, then the
    // group report in the preview, which prints it as the sheet is printed.
    void OnGroupReport();
    void OnEditPaste();
    // Update handlers: whether the command is enabled now.
    bool OnUpdateEditPaste() const;
    // Evaluation without the length question and the summary box, for printing from the command line.
    void EvaluateSilently();

    // The evaluation sheet (drawing in report/).
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    // Stand for ::PrintPageHeader and ::PrintPageFooter (report/Report.h), through which
    // PrintReportPage draws every page, from the window and without one alike.
    void PrintPageHeader(CDC* pDC);
    void PrintPageFooter(CDC* pDC);

    bool OnUpdateFilePrint() const { return m_bEvaluated != FALSE; }
    bool OnUpdateFilePrintPreview() const { return m_bEvaluated != FALSE; }

    // Handlers of the form's own controls; OnCommand also takes the tool commands.
    void OnCommand(int id) override;
    void OnEditChange(int id) override;
    void OnColoured();
    void OnChangeComment();
    void OnAnswerEditNotify(int wParam, QWidget* field) override;
    void OnVScroll(UINT nSBCode, UINT nPos, QWidget* pScrollBar) override;

    static BOOL IsEditWindow(QWidget* pWnd);
    // Stands for ::FilterPasteLine (window/Paste.h), which the cleaning paste applies to each line.
    static CWin1252String FilterPasteLine(CWin1252String line);

    // Members of the form and the values the tools take over.
    CAnswerEdit* m_editAnswers = nullptr;
    CAnswerEdit* m_editSolutions = nullptr;
    CWin1252String m_strComment;
    CWin1252String m_strSolutions;
    int m_nSolutionsPos = 1;
    int m_nSolutionsCount = 0;
    CWin1252String m_strAnswers;
    int m_nAnswersPos = 1;
    int m_nAnswersCount = 0;
    BOOL m_bColoured = TRUE;
    int m_nColumns = 7;
    int m_nRows = 35;
    int m_nCurrentPage = 0;
    int m_nPoints = 0;
    int m_nScoredQuestions = 320;
    int m_nPassLimit = 192;
    BOOL m_bEvaluated = FALSE;

signals:
    // Something an update handler looks at changed (evaluation state, focus, clipboard).
    void commandStateChanged();

private:
    void SetEvaluated(BOOL bEvaluated);
};
