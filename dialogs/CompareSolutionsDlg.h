#pragma once
#include "core/CompareKeys.h"
#include "dialogs/KeyChoiceControls.h"
#include "readers/SearchSchemeStore.h"
#include "widgets/Dialog.h"

#include <QString>
#include <string>

class QTableWidget;

// "Lösungen vergleichen": reads a second key with the choices of "Lösungen importieren" and shows
// what it changes for the answers. After IDOK ("Übernehmen") the caller takes m_strNewKey as the
// sheet's solutions.
class CCompareSolutionsDlg : public CDialog {
    Q_OBJECT
public:
    CCompareSolutionsDlg(QWidget* pParent, CWin1252View strAnswers, CWin1252View strSolutions);
    ~CCompareSolutionsDlg() override;

    CWin1252String m_strAnswers;   // the sheet's answers
    CWin1252String m_strSolutions; // the sheet's key ("bisher")
    SearchScheme m_scheme;
    CWin1252String m_strFile;
    int m_nFileType = 1; // 0 HTML, 1 Text, 2 MarkReckon sheet
    int m_nGroup = 0;
    BOOL m_bPreliminary = FALSE;
    BOOL m_bColumnwise = TRUE;
    int m_nTableRows = 18;
    int m_nTableColumns = 6;

    CWin1252String m_strNewKey; // the second key ("neu") of the last comparison
    KeyComparison m_comparison;
    bool m_bCompared = false;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnBrowse();
    void OnFileType();
    void OnCompare();
    void OnAccept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnButton(int id) override;

private:
    void EnableHtmlSettings(bool bEnable);
    void SetTypeByExtension(const QString& path);
    QString FilePath() const;
    KeyChoiceFields KeyFields();
    void ShowComparison();

    QTableWidget* m_pTable = nullptr;
    QString m_strChosenPath;
    CWin1252String m_strTypeDecidedFor;
};
