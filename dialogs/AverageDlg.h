#pragma once
#include "widgets/Dialog.h"

#include <string>

// Asks for the average of the first-time candidates, in points with at most two decimals; an
// average of 0 or above the scored questions is refused, the dialog stays open.
class CAverageDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAverageDlg(int nScoredQuestions, QWidget* pParent = nullptr);
    static const DialogTemplate& Template();

    CWin1252String m_strAverage;
    int m_nScoredQuestions;
    int m_nAverageHundredths = 0; // valid after IDOK

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
