/*
 * Scores a string of answers against a string of solutions, position by position, and yields
 * counts, a percentage and printable lines. Evaluate cuts the answers to the key's length, counts,
 * formats the summary and puts it with both strings into one shared data block. CEvaluationLines
 * then returns a stored line or builds a question's line from those strings when asked. The
 * counting in Evaluate and the first letter in QuestionLine follow the same rules, so a change to
 * one needs the same change in the other.
 */
#include "core/Evaluate.h"

#include "base/Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

struct CEvaluationLines::Data {
    // Decides which members count: false means astrLines alone, true means the three strings
    // below, with astrLines left empty.
    bool bCompact = false;
    std::vector<CWin1252String> astrLines; // lines given as they stand
    // An evaluation: the answers as far as the solutions reach, the solutions and the summary.
    CWin1252String strAnswers;
    CWin1252String strSolutions;
    CWin1252String strSummary;
};

namespace {
// "%3i" of a question number that may run past three places.
void AppendNumber(CWin1252String& line, std::uint64_t q) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, q).ptr;
    // Pads to three places: 7 gets two blanks in front, 1000 gets none and makes the line wider.
    for (auto n = end - digits; n < 3; ++n)
        line += ' ';
    line.append(digits, end);
}

// Question 7 answered A where the key has B gives "f  7  A B". A '*' in the key gives 'u' even
// when there is an answer, and so does a question the answers do not reach. A line with 'r' leaves
// out the solution, as it is the same letter.
CWin1252String QuestionLine(CWin1252View answers, CWin1252View solutions, size_t i) {
    const char s = solutions[i];
    const bool bReached = i < answers.size();
    const char a = bReached ? answers[i] : ' ';
    CWin1252String line;
    line.reserve(12);
    line += bReached && s != '*' ? (a == s ? 'r' : 'f') : 'u';
    AppendNumber(line, static_cast<std::uint64_t>(i) + 1);
    line += "  ";
    line += a;
    if (line[0] != 'r') {
        line += ' ';
        line += s;
    }
    return line;
}

// Counting runs in 64 bits; only the upper end needs a bound, since counts are not negative.
int Clamped(std::int64_t n) {
    return static_cast<int>(std::min<std::int64_t>(n, INT_MAX));
}
} // namespace

CEvaluationLines::CEvaluationLines(std::vector<CWin1252String> lines) {
    auto data = std::make_shared<Data>();
    data->astrLines = std::move(lines);
    m_pData = std::move(data);
}

CEvaluationLines::CEvaluationLines(std::initializer_list<CWin1252View> lines)
    : CEvaluationLines(std::vector<CWin1252String>(lines.begin(), lines.end())) {}

size_t CEvaluationLines::size() const {
    if (!m_pData)
        return 0;
    // An evaluation with an empty key still has one line, the summary.
    return m_pData->bCompact ? m_pData->strSolutions.size() + 1 : m_pData->astrLines.size();
}

// Needs an object that holds data, so not one default-made or cleared. Stored lines need i below
// size(); in an evaluation an index past the last question gives the summary.
CWin1252String CEvaluationLines::operator[](size_t i) const {
    const Data& d = *m_pData;
    if (!d.bCompact)
        return d.astrLines[i];
    return i < d.strSolutions.size() ? QuestionLine(d.strAnswers, d.strSolutions, i) : d.strSummary;
}

std::vector<CWin1252String> CEvaluationLines::Lines() const {
    std::vector<CWin1252String> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        lines.push_back((*this)[i]);
    return lines;
}

bool operator==(const CEvaluationLines& a, const std::vector<CWin1252String>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Objects that share their data, or both hold none, are equal at once; otherwise all lines of b
// are formatted for the comparison.
bool operator==(const CEvaluationLines& a, const CEvaluationLines& b) {
    if (a.m_pData == b.m_pData)
        return true;
    return a == b.Lines();
}

EvaluationResult Evaluate(CWin1252View answers, CWin1252View solutions) {
    EvaluationResult r;
    auto data = std::make_shared<CEvaluationLines::Data>();
    data->bCompact = true;
    // Answers past the last solution are never looked at.
    data->strAnswers = answers.substr(0, std::min(answers.size(), solutions.size()));
    data->strSolutions = solutions;
    std::int64_t nScored = 0, nCorrect = 0;
    const size_t na = data->strAnswers.size();
    for (size_t i = 0; i < solutions.size(); ++i) {
        const char s = solutions[i];
        if (s == '*')
            continue;
        ++nScored;
        if (i < na && answers[i] == s)
            ++nCorrect;
    }
    r.nQuestions = Clamped(static_cast<std::int64_t>(solutions.size()));
    r.nScored = Clamped(nScored);
    r.nCorrect = Clamped(nCorrect);
    // With nothing scored fPercent keeps its 0 and no division by zero happens; 2 correct of 3
    // scored shows as 66.67.
    if (nScored > 0)
        r.fPercent = static_cast<float>(static_cast<double>(nCorrect) / static_cast<double>(nScored) * 100.0);
    data->strSummary = Sprintf("ERGEBNIS: %3i von %3i richtig (= %1.2f%%).",
                               {r.nCorrect, r.nScored, static_cast<double>(r.fPercent)});
    r.astrLines.m_pData = std::move(data);
    return r;
}

// Seven scored questions give 4.2 + 0.999 = 5.199, so 5; five give 3.999, so 3.
int PassLimit60(int nScored) {
    // Double constants, as the evaluation hands them on; the grade calculator's own button uses
    // single-precision ones, which give one point more for some counts from 41945 on
    // (GradeMath.cpp): keep both.
    return static_cast<int>(nScored * 0.6 + 0.999);
}
