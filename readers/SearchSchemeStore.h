#pragma once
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
[[nodiscard]] SearchScheme LoadSearchScheme(const SearchScheme& defaults);
[[nodiscard]] SearchScheme LoadSearchScheme();
void SaveSearchScheme(const SearchScheme& scheme);
