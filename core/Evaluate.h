#pragma once
#include "base/Win1252.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct EvaluationResult;
EvaluationResult Evaluate(CWin1252View answers, CWin1252View solutions);

// The lines of an evaluation: one per question, then the summary line. An evaluation of two strings
// keeps only the strings and its summary and formats a question's line when it is asked for, so a
// sheet of a million questions costs two bytes a question, not a string each. Lines given as they
// stand are kept as given. Copies share the same lines, which never change once made.
class CEvaluationLines {
public:
    CEvaluationLines() = default;
    CEvaluationLines(std::vector<CWin1252String> lines);
    CEvaluationLines(std::initializer_list<CWin1252View> lines);

    size_t size() const;
    bool empty() const { return size() == 0; }
    void clear() { m_pData.reset(); }
    CWin1252String operator[](size_t i) const;
    CWin1252String back() const { return (*this)[size() - 1]; }
    std::vector<CWin1252String> Lines() const;

    friend bool operator==(const CEvaluationLines& a, const std::vector<CWin1252String>& b);
    friend bool operator==(const CEvaluationLines& a, const CEvaluationLines& b);

private:
    friend EvaluationResult Evaluate(CWin1252View answers, CWin1252View solutions);
    struct Data;
    std::shared_ptr<const Data> m_pData;
};

struct EvaluationResult {
    CEvaluationLines astrLines; // one per question, then the summary line
    int nCorrect = 0;
    int nScored = 0;
    int nQuestions = 0;
    float fPercent = 0.0f;
};

// Compares answers with solutions character by character; '*' in a solution is not scored.
EvaluationResult Evaluate(CWin1252View answers, CWin1252View solutions);

// 60 % of the scored questions, rounded up (+ 0.999, cut off).
int PassLimit60(int nScored);
