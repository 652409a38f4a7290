#pragma once
#include "widgets/Dialog.h"

// "Bisherige Examina": picks a past exam whose scored questions and pass limit the grade calculator
// takes over.
class CPastExamsDlg : public CDialog {
    Q_OBJECT
public:
    CPastExamsDlg(QWidget* pParent, int nExam, int nTerm);

    static const DialogTemplate& Template();

    int m_nExam;
    int m_nTerm;

    void DoDataExchange(CDataExchange* pDX) override;
};
