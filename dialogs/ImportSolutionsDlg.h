#pragma once
#include "dialogs/KeyChoiceControls.h"
#include "dialogs/SearchScheme.h"
#include "widgets/AnswerEdit.h"
#include "widgets/Dialog.h"

#include <QString>
#include <string>

// "Lösungen importieren": choose a file, import its solution key, check and correct it, accept it.
// After IDOK the caller takes m_strImported (Windows-1252, at most 255 letters).
class CImportSolutionsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CImportSolutionsDlg(QWidget* pParent = nullptr);
    ~CImportSolutionsDlg() override;

    SearchScheme m_scheme;
    CWin1252String m_strFile;
    CWin1252String m_strImported;
    CAnswerEdit* m_ctlImported = nullptr;
    CWin1252String m_strGroupMarker;
    CWin1252String m_strStartCodon;
    CWin1252String m_strStopCodon;
    int m_nFileType = 1; // 0 HTML, 1 Text
    int m_nGroup = 0;    // 0 group A, 1 group B
    BOOL m_bPreliminary = FALSE;
    int m_nImportedPos = 0;
    int m_nImportedCount = 0;
    BOOL m_bColumnwise = FALSE;
    int m_nTableRows = 0;
    int m_nTableColumns = 0;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // One import run: scan the file with the current settings into the field and report.
    void ImportFile(CWin1252View strPath, CAnswerEdit* pField, int nFileType);
    void EnableHtmlSettings(BOOL bEnable);

    void OnBrowse();
    void OnImport();
    void OnGroupA();
    void OnGroupB();
    void OnPreliminary();
    void OnHtml();
    void OnText();
    void OnAccept();
    void OnChangeGroupMarker();
    void OnChangeStopCodon();
    void OnChangeStartCodon();
    void OnSearchScheme();
    void OnColumnwise();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnButton(int id) override;
    void OnEditChange(int id) override;
    void OnAnswerEditNotify(int wParam, QWidget* field) override;
    QString OnToolTipText(int id) const override;

private:
    // HTML mode for .htm and .html, text mode for anything else, as a chosen file sets it.
    // bShowAll: show every member afterwards, as "..." does; else only the mode and its fields.
    void SetTypeByExtension(const QString& path, bool bShowAll = true);
    QString FilePath() const;
    KeyChoiceFields KeyFields();

    // The path as the file dialog gave it, for names that Windows-1252 cannot spell.
    QString m_strChosenPath;
    // The file name the type was last set for; a name typed since then sets it again.
    CWin1252String m_strTypeDecidedFor;
};
