#pragma once
#include <string>
#include <vector>

struct EvaluationResult {
    std::vector<std::string> astrLines; // one per question, then the summary line
    int nCorrect = 0;
    int nScored = 0;
    int nQuestions = 0;
    float fPercent = 0.0f;
};

// Compares answers with solutions character by character; '*' in a solution is not scored.
EvaluationResult Evaluate(const std::string& answers, const std::string& solutions);

// 60 % of the scored questions, rounded up (+ 0.999, cut off).
int PassLimit60(int nScored);
