#include "core/Data.h"

#include "base/Text.h"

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

void TakeAsTheFormDoes(CData& data) {
    data.m_strAnswers = UpperCaseAnsi(std::move(data.m_strAnswers));
    data.m_strSolutions = UpperCaseAnsi(std::move(data.m_strSolutions));
}
