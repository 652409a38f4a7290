#pragma once
#include "base/Types.h"
#include "base/Win1252.h"

#include <QString>
#include <span>
#include <string>

struct StringResource {
    UINT id;
    const char* text; // UTF-8 in the source
};

// What the program tells the framework at start-up: the framework itself knows no program.
// Until it is set, the string table is empty (callers get their fallbacks), the settings store
// reads nothing and writes nothing, and framework boxes have the fallback title.
struct CProgramInfo {
    QString strCompany;                      // settings store: company key
    QString strAppName;                      // settings store: application name
    UINT nTitleId = 0;                       // string of the program's title, caption of framework boxes
    const char* pszTitleFallback = "";       // UTF-8, when that string is missing
    int nRecentFiles = 4;                    // length of the recent-file list
    QString strPdfCreator;                   // "Creator" of the PDF files written
    QString strDocumentName;                 // the program's files in messages; "Dokument" when empty
    std::span<const StringResource> strings; // the string table
};

void SetProgramInfo(CProgramInfo info);
const CProgramInfo& GetProgramInfo();
// The program's title from its string table, Windows-1252.
CWin1252String ProgramTitle();
// What the program calls its files in messages ("Sie ist kein gültiges …").
QString ProgramDocumentName();
