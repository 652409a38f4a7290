#pragma once
#include "widgets/Dialog.h"

#include <string>

// Asks for the average of the first-time candidates, in points with at most one decimal.
class CAverageDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAverageDlg(QWidget* pParent = nullptr);
    static const DialogTemplate& Template();

    CWin1252String m_strAverage;
    int m_nAverageTenths = 0; // valid after IDOK

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
