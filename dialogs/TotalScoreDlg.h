#pragma once
#include "widgets/Dialog.h"

#include <string>

// "Gesamtergebnis berechnen": adds up the results of up to four partial exams.
class CTotalScoreDlg : public CDialog {
    Q_OBJECT
public:
    // Copies four values of each array; the arrays are only read.
    CTotalScoreDlg(QWidget* pParent, const int* anCorrect, const int* anQuestions);

    static const DialogTemplate& Template();

    BOOL m_bReset = FALSE;
    int m_nQuestions1, m_nQuestions2, m_nQuestions3, m_nQuestions4;
    int m_nQuestionsTotal = 0;
    int m_nCorrect1, m_nCorrect2, m_nCorrect3, m_nCorrect4;
    int m_nCorrectTotal = 0;
    CWin1252String m_strPercent1, m_strPercent2, m_strPercent3, m_strPercent4;
    CWin1252String m_strPercentTotal;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnCalculateTotal();
    void OnReset();

protected:
    void OnButton(int id) override;
};

// The form view's side after the dialog has closed, whatever closed it: the totals become the
// grade calculator's inputs; a reset restores the view's start values and clears the remembered
// results (anCorrect, anQuestions: the four slots).
void TakeTotalScore(const CTotalScoreDlg& dlg, int anCorrect[4], int anQuestions[4], int& nEvalCount,
                    int& nPoints, int& nScored, int& nPassLimit);
