#include "grademath/TotalScoreMemory.h"

void CTotalScoreMemory::RecordEvaluation(int nCorrect, int nScored) {
    const int k = m_nEvalCount % 4;
    m_anPartCorrect[k] = nCorrect;
    m_anPartQuestions[k] = nScored;
    // The count wraps long before it could overflow, at the program's long-standing 32000: a
    // multiple of 4, so the evaluation after the wrap goes into slot 0 once more. Keep it so.
    if (m_nEvalCount < 32000)
        ++m_nEvalCount;
    else
        m_nEvalCount = 0;
}
