/*
 * Supplies the four search texts for HTML tables and keeps them in the settings store. Loading and
 * saving both take their section and key names from GetSearchSchemeKeys, so what one writes the
 * other finds. The defaults come from the string table and step in for each absent key.
 */
#include "readers/SearchSchemeStore.h"

#include "base/Settings.h"
#include "base/StringTable.h"
#include "readers/ImportResource.h"

SearchScheme GetDefaultSearchScheme() {
    // The order must follow the fields of SearchScheme, since four texts of one type would swap
    // unnoticed. The group texts stop before the tag's closing '>', which then serves as start
    // codon: in ">B&nbsp;" it opens the cell, B is its letter and "&nbsp;" closes it.
    return {
        LoadString(IDS_SCHEME_GROUP_A, "<td bgcolor=\"#ebebe6\" style=\"border-left:1px solid #ffffff;\""),
        LoadString(IDS_SCHEME_GROUP_B, "<td bgcolor=\"#ffffff\" style=\"border-left:1px solid #ffffff;\""),
        LoadString(IDS_SCHEME_START, ">"), LoadString(IDS_SCHEME_STOP, "&nbsp;")};
}

void GetSearchSchemeKeys(CWin1252String& strSection, CWin1252String& strKeyGroupA,
                         CWin1252String& strKeyGroupB, CWin1252String& strKeyStartCodon,
                         CWin1252String& strKeyStopCodon) {
    strSection = LoadString(IDS_SCHEME_SECTION, "Suchschema");
    strKeyGroupA = LoadString(IDS_SCHEME_KEY_GROUP_A, "GruppeA");
    strKeyGroupB = LoadString(IDS_SCHEME_KEY_GROUP_B, "GruppeB");
    strKeyStartCodon = LoadString(IDS_SCHEME_KEY_START, "Startcodon");
    strKeyStopCodon = LoadString(IDS_SCHEME_KEY_STOP, "Stopcodon");
}

SearchScheme LoadSearchScheme(const SearchScheme& defaults) {
    CWin1252String section, keyA, keyB, keyStart, keyStop;
    GetSearchSchemeKeys(section, keyA, keyB, keyStart, keyStop);
    SearchScheme scheme;
    scheme.strGroupA = GetProfileString(section, keyA, defaults.strGroupA);
    scheme.strGroupB = GetProfileString(section, keyB, defaults.strGroupB);
    // If an empty start codon is stored, an HTML scan returns no letters at all.
    scheme.strStartCodon = GetProfileString(section, keyStart, defaults.strStartCodon);
    scheme.strStopCodon = GetProfileString(section, keyStop, defaults.strStopCodon);
    return scheme;
}

SearchScheme LoadSearchScheme() {
    return LoadSearchScheme(GetDefaultSearchScheme());
}

void SaveSearchScheme(const SearchScheme& scheme) {
    CWin1252String section, keyA, keyB, keyStart, keyStop;
    GetSearchSchemeKeys(section, keyA, keyB, keyStart, keyStop);
    // Values equal to the defaults are written too, and from then on they take precedence over
    // whatever defaults a caller passes.
    WriteProfileString(section, keyA, scheme.strGroupA);
    WriteProfileString(section, keyB, scheme.strGroupB);
    WriteProfileString(section, keyStart, scheme.strStartCodon);
    WriteProfileString(section, keyStop, scheme.strStopCodon);
}
