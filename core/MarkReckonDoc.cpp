#include "core/MarkReckonDoc.h"

BOOL CMarkReckonDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_data.m_strComment.clear();
    m_data.m_strAnswers.clear();
    m_data.m_strSolutions.clear();
    return TRUE;
}

void CMarkReckonDoc::Serialize(CArchive& ar) {
    m_data.Serialize(ar);
}
