#pragma once
#include "readers/SearchSchemeStore.h"
#include "widgets/Dialog.h"

#include <string>

// "Such-Schema ändern": ends with IDYES (save), IDNO (declined) or IDCANCEL.
class CSearchSchemeDlg : public CDialog {
    Q_OBJECT
public:
    CSearchSchemeDlg(QWidget* pParent, std::string strGroupA, std::string strGroupB,
                     std::string strStartCodon, std::string strStopCodon);
    ~CSearchSchemeDlg() override;

    std::string m_strStartCodon;
    std::string m_strGroupA;
    std::string m_strGroupB;
    std::string m_strStopCodon;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

protected:
    void OnButton(int id) override;
    void OnDefaults();
};
