/*
 * Holds the one program description that the setter replaces whole and the getters read afresh on
 * each call.
 */
#include "base/ProgramInfo.h"

#include "base/StringTable.h"

namespace {
CProgramInfo& Info() {
    // Built on first use, so even static initialisers elsewhere find the defaults.
    static CProgramInfo info;
    return info;
}
} // namespace

void SetProgramInfo(CProgramInfo info) {
    // References from GetProgramInfo stay valid but show the new values.
    Info() = std::move(info);
}

const CProgramInfo& GetProgramInfo() {
    return Info();
}

CWin1252String ProgramTitle() {
    return LoadString(Info().nTitleId, Info().pszTitleFallback);
}

QString ProgramDocumentName() {
    return Info().strDocumentName.isEmpty() ? QStringLiteral("Dokument") : Info().strDocumentName;
}
