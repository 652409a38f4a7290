/*
 * Resets a sheet document, loads or saves it, and explains in words why a loaded file is not one
 * of the program's own. Serialize leaves a reason code with the document after loading, and
 * ForeignFileText later turns that code and the path into the message.
 */
#include "core/MarkReckonDoc.h"

#include <QDir>

#include <algorithm>

BOOL CMarkReckonDoc::OnNewDocument() {
    // The sheet's texts are cleared only once the base class has agreed, so a refusal leaves them
    // as they were.
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_data.m_strComment.clear();
    m_data.m_strAnswers.clear();
    m_data.m_strSolutions.clear();
    return TRUE;
}

namespace {
bool HoldsControlChar(CWin1252View text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, letters from 0x80 up, such as umlauts, would be negative where char is
        // signed and count as control characters.
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}
} // namespace

void CMarkReckonDoc::Serialize(CArchive& ar) {
    m_data.Serialize(ar);
    if (!ar.IsLoading() || ar.Failed())
        return;
    // AtEnd means something only after the data has been read. One reason is kept, and the first
    // that applies wins.
    if (!ar.AtEnd())
        SetForeignReason(foreignTrailingBytes);
    else if (ar.LostCharacters())
        SetForeignReason(foreignLostCharacters);
    else if (HoldsControlChar(m_data.m_strAnswers) || HoldsControlChar(m_data.m_strSolutions) ||
             HoldsControlChar(m_data.m_strComment))
        SetForeignReason(foreignControlChars);
}

QString CMarkReckonDoc::ForeignFileText() const {
    if (GetForeignReason() == foreignNone)
        return {};
    QString reason;
    switch (GetForeignReason()) {
    case foreignTrailingBytes:
        reason = QStringLiteral("Hinter dem Kommentar stehen noch weitere Daten.");
        break;
    case foreignLostCharacters:
        reason = QStringLiteral("Sie enthält Zeichen, die ein Antwortbogen nicht fassen kann; sie "
                                "erscheinen hier als „?“.");
        break;
    default:
        reason = QStringLiteral("Sie enthält Steuerzeichen.");
        break;
    }
    // Both texts go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    return QStringLiteral("Die Datei „%1“ ist kein Antwortbogen, wie MarkReckon ihn speichert: %2")
        .arg(QDir::toNativeSeparators(GetPathName()), reason);
}
