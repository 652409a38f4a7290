#include "core/Evaluate.h"

#include "framework/Text.h"

namespace {
std::string Line(char verdict, const std::string& rest) {
    std::string line(1, verdict);
    line += rest;
    return line;
}
} // namespace

EvaluationResult Evaluate(const std::string& answers, const std::string& solutions) {
    EvaluationResult r;
    r.nQuestions = static_cast<int>(solutions.size());
    const size_t na = answers.size();
    for (char s : solutions)
        if (s != '*')
            ++r.nScored;
    r.astrLines.reserve(solutions.size() + 1);
    for (size_t i = 0; i < solutions.size(); ++i) {
        const int q = static_cast<int>(i) + 1;
        const char s = solutions[i];
        const char a = i < na ? answers[i] : ' ';
        if (i < na && s != '*') {
            if (a == s) {
                r.astrLines.push_back(Line('r', Sprintf("%3i  %c", {q, a})));
                ++r.nCorrect;
            } else {
                r.astrLines.push_back(Line('f', Sprintf("%3i  %c %c", {q, a, s})));
            }
        } else {
            r.astrLines.push_back(Line('u', Sprintf("%3i  %c %c", {q, a, s})));
        }
    }
    if (r.nScored > 0)
        r.fPercent =
            static_cast<float>(static_cast<double>(r.nCorrect) / static_cast<double>(r.nScored) * 100.0);
    r.astrLines.push_back(Sprintf("ERGEBNIS: %3i von %3i richtig (= %1.2f%%).",
                                  {r.nCorrect, r.nScored, static_cast<double>(r.fPercent)}));
    return r;
}

int PassLimit60(int nScored) {
    return static_cast<int>(nScored * 0.6 + 0.999);
}
