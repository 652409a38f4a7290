/*
 * Moves a record's three strings to or from an archive, whose direction picks the branch; reading
 * fills locals first and stops at the first failure.
 */
#include "core/Data.h"

void CData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_strAnswers);
        ar.WriteString(m_strSolutions);
        ar.WriteString(m_strComment);
        return;
    }
    CWin1252String answers, solutions, comment;
    if (ar.ReadString(answers) && ar.ReadString(solutions) && ar.ReadString(comment)) {
        m_strAnswers = std::move(answers);
        m_strSolutions = std::move(solutions);
        m_strComment = std::move(comment);
    }
}
