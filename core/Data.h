#pragma once
#include "base/Archive.h"

#include <string>

// The answer-sheet record; strings are Windows-1252 bytes.
class CData {
public:
    CWin1252String m_strComment;
    CWin1252String m_strSolutions;
    CWin1252String m_strAnswers;

    // File order is answers, solutions, comment. Loading replaces the three strings only when all
    // three were read, so a broken file changes nothing.
    void Serialize(CArchive& ar);
};
