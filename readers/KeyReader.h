#pragma once
// Reading a solution key from a file as "Lösungen importieren" does, without any window: the
// dialog and the command line read keys through here, so both get the same letters.
#include "base/Types.h"
#include "readers/SearchSchemeStore.h"
#include "readers/SolutionScanner.h"

#include <QString>
#include <filesystem>
#include <string>

// The settings of an HTML table; the defaults are those the dialog opens with.
struct KeyChoices {
    int nGroup = 0; // 0 group A, 1 group B
    BOOL bPreliminary = FALSE;
    BOOL bColumnwise = TRUE;
    int nTableRows = 18;
    int nTableColumns = 6;
};

// Scanner options for the scheme's marker of the chosen group, its codons and the table settings.
SolutionScanOptions KeyScanOptions(const SearchScheme& scheme, const KeyChoices& choices, BOOL bTextFile);

struct KeyReading {
    CWin1252String letters; // solution characters in question order; an HTML table may give more than 255
    bool bOpened = false;
    CWin1252String strError; // empty when letters were read, else why not (German, Windows-1252)
    QString strForeign;      // a sheet key that MarkReckon did not write: what the window says on opening it
};

// The path as the file system spells it, for names that Windows-1252 cannot spell.
std::filesystem::path NativePath(const QString& path);

// One run of the scanner; strShownPath names the file in the open failure.
[[nodiscard]] KeyReading ReadSolutionKey(const std::filesystem::path& path, CWin1252View strShownPath,
                                         const SolutionScanOptions& options);

// What a key file is taken for, by its extension (case ignored): .htm and .html an HTML table,
// .mrk a sheet whose solutions are the key, anything else a text key.
enum class KeyFileType { Html, Text, Sheet };
KeyFileType KeyFileTypeOf(const QString& path);

// A key file of any of the three types; the scheme and the choices matter for HTML only.
[[nodiscard]] KeyReading ReadKeyFile(const QString& path, const SearchScheme& scheme,
                                     const KeyChoices& choices);
// The same with the type chosen by the user instead of the extension.
[[nodiscard]] KeyReading ReadKeyFileAs(const QString& path, KeyFileType type, const SearchScheme& scheme,
                                       const KeyChoices& choices);

// The notices of an import: nothing found, and the provisional key of exam day.
CWin1252String NoKeyDataText();
CWin1252String PreliminaryNoticeText();
