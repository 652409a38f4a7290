#pragma once
#include "widgets/Controls.h"
#include "widgets/Dialog.h"

#include <string>

// "Notenrechner": written grade and grade ranges from points, scored questions and pass limit.
class CGradeCalcDlg : public CDialog {
    Q_OBJECT
public:
    CGradeCalcDlg(QWidget* pParent, int nPoints, int nScoredQuestions, int nPassLimit);

    static const DialogTemplate& Template();

    CWin1252String m_strGrade;
    CEdit* m_editGrade5To = nullptr;
    CEdit* m_editGrade5From = nullptr;
    CEdit* m_editGrade4From = nullptr;
    CEdit* m_editGrade4To = nullptr;
    CEdit* m_editGrade3From = nullptr;
    CEdit* m_editGrade3To = nullptr;
    CEdit* m_editGrade2From = nullptr;
    CEdit* m_editGrade2To = nullptr;
    CEdit* m_editGrade1From = nullptr;
    CEdit* m_editGrade1To = nullptr;
    int m_nScoredQuestions;
    int m_nPassLimit;
    int m_nPoints;
    int m_nExam = 0;
    int m_nTerm = 0;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    QString OnToolTipText(int id) const override;

    void CalculateGrade();
    void OnCalculate();
    void OnPassLimit60();
    // Asks for the average of the first-time candidates; the lower of the 60 % limit and the
    // average's limit becomes the pass limit, then computes and reports as "Berechnen".
    void OnPassLimitFromAverage();
    void OnPastExams();
    void OnVScroll(UINT nSBCode, UINT nPos, QWidget* pScrollBar) override;

protected:
    void OnButton(int id) override;
};
