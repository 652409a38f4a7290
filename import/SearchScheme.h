#pragma once
#include "framework/Dialog.h"

#include <string>

// The four texts that locate the solutions in an HTML solution table (Windows-1252).
struct SearchScheme {
    std::string strGroupA;
    std::string strGroupB;
    std::string strStartCodon;
    std::string strStopCodon;

    bool operator==(const SearchScheme&) const = default;
};

SearchScheme GetDefaultSearchScheme();

// Section and key names of the scheme in the settings store.
void GetSearchSchemeKeys(std::string& strSection, std::string& strKeyGroupA, std::string& strKeyGroupB,
                         std::string& strKeyStartCodon, std::string& strKeyStopCodon);

// An absent key reads as its default; a stored empty value stays empty.
SearchScheme LoadSearchScheme(const SearchScheme& defaults);
SearchScheme LoadSearchScheme();
void SaveSearchScheme(const SearchScheme& scheme);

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
