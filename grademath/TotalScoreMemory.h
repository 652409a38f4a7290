#pragma once

// The results of the last four evaluations, which the total score calculator adds up. It lives as
// long as the view that holds it and is no part of the document.
struct CTotalScoreMemory {
    int m_anPartQuestions[4] = {0, 0, 0, 0};
    int m_anPartCorrect[4] = {0, 0, 0, 0};
    // Evaluations recorded; the next goes into slot m_nEvalCount % 4, so the slots form a ring.
    int m_nEvalCount = 0;

    void RecordEvaluation(int nCorrect, int nScored);
};
