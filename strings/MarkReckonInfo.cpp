/*
 * Fills the CProgramInfo that RunMain hands to SetProgramInfo before it parses arguments; the
 * string table goes in as a view from ProgramStrings.
 */
#include "strings/MarkReckonInfo.h"

CProgramInfo MarkReckonProgramInfo() {
    CProgramInfo info;
    info.strCompany = QStringLiteral("Nolvex");
    info.strAppName = QStringLiteral("MarkReckon");
    info.nTitleId = 57344; // AFX_IDS_APP_TITLE
    info.pszTitleFallback = "MarkReckon";
    info.nRecentFiles = 4;
    info.strPdfCreator = QStringLiteral("MarkReckon");
    info.strDocumentName = QStringLiteral("MarkReckon-Dokument");
    info.strings = ProgramStrings();
    return info;
}
