/*
 * Declares a dialog that edits four search texts, handed in by the constructor and read back from
 * public members.
 */
#pragma once
#include "readers/SearchSchemeStore.h"
#include "widgets/Dialog.h"

#include <string>

// "Such-Schema ändern": ends with IDYES (save), IDNO (declined) or IDCANCEL.
class CSearchSchemeDlg : public CDialog {
    Q_OBJECT
public:
    CSearchSchemeDlg(QWidget* pParent, CWin1252String strGroupA, CWin1252String strGroupB,
                     CWin1252String strStartCodon, CWin1252String strStopCodon);
    ~CSearchSchemeDlg() override;

    // After IDCANCEL these may differ from the values passed in, because OnDefaults writes to them
    // at once.
    CWin1252String m_strStartCodon;
    CWin1252String m_strGroupA;
    CWin1252String m_strGroupB;
    CWin1252String m_strStopCodon;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

protected:
    void OnButton(int id) override;
    void OnDefaults();
};
