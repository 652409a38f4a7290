#pragma once
#include "base/Win1252.h"

#include <string>

// The four texts that locate the solutions in an HTML solution table (Windows-1252).
struct SearchScheme {
    CWin1252String strGroupA;
    CWin1252String strGroupB;
    CWin1252String strStartCodon;
    CWin1252String strStopCodon;

    bool operator==(const SearchScheme&) const = default;
};

SearchScheme GetDefaultSearchScheme();

// Section and key names of the scheme in the settings store.
void GetSearchSchemeKeys(CWin1252String& strSection, CWin1252String& strKeyGroupA,
                         CWin1252String& strKeyGroupB, CWin1252String& strKeyStartCodon,
                         CWin1252String& strKeyStopCodon);

// An absent key reads as its default; a stored empty value stays empty.
[[nodiscard]] SearchScheme LoadSearchScheme(const SearchScheme& defaults);
[[nodiscard]] SearchScheme LoadSearchScheme();
void SaveSearchScheme(const SearchScheme& scheme);
