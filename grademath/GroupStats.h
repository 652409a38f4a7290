#pragma once
// Statistics of a group of answer files scored against one key: per question what was answered and
// how well the question separates strong from weak files, over the files the scores. Files are added
// one at a time and nothing is kept per file, so memory does not grow with their number.
#include "base/Win1252.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CGroupStats {
public:
    // The columns of the answer counts: A to E, empty (a space or past the file's answers), other.
    enum Kind { kindA, kindB, kindC, kindD, kindE, kindEmpty, kindOther, kindCount };

    explicit CGroupStats(CWin1252View key);

    // One file's answers (as the evaluation takes them); returns its number right.
    int Add(CWin1252View answers);

    // Answers are counted as far as the key reaches, or the 255 of an answer field when it is shorter.
    static constexpr size_t kCountedPastTheKey = 255;
    // The key's questions, and beyond them as far as the longest answers reach (see above).
    size_t Questions() const { return m_aQuestions.size(); }
    const CWin1252String& Key() const { return m_strKey; }
    bool IsScored(size_t q) const { return q < m_strKey.size() && m_strKey[q] != '*'; }
    std::int64_t Files() const { return m_nFiles; }
    int ScoredQuestions() const { return m_nScored; }

    std::int64_t Count(size_t q, Kind kind) const;
    std::int64_t Correct(size_t q) const { return m_aQuestions[q].nCorrect; }
    // Share of all files right; none for an unscored question or no files.
    std::optional<double> ShareCorrect(size_t q) const;
    // Corrected point-biserial correlation: Pearson's r of right (1) or not (0) with the number right
    // on the other scored questions. None where either never varies, or for fewer than two files.
    std::optional<double> Discrimination(size_t q) const;
    // The kinds A to E and empty given most often, more than one when they tie; none without files.
    std::vector<Kind> MostCommon(size_t q) const;

    // Scores: the number right of each file.
    std::optional<double> Mean() const;
    std::optional<double> StandardDeviation() const; // of a sample: from two files on
    std::optional<double> Median() const;
    std::optional<int> Lowest() const;
    std::optional<int> Highest() const;
    std::int64_t FilesWithScore(int nScore) const;
    std::int64_t FilesReaching(int nPoints) const;
    // Percentile rank of a score: the share of files below it plus half the share equal to it, in
    // per cent.
    std::optional<double> PercentileRank(int nScore) const;

private:
    struct Question {
        std::array<std::int64_t, kindCount> anKind{}; // empty is counted from the others
        std::int64_t nCorrect = 0;
        std::int64_t nScoreSumRight = 0; // the scores of the files right on this question, summed
    };
    CWin1252String m_strKey;
    int m_nScored = 0;
    std::vector<Question> m_aQuestions;
    std::vector<std::int64_t> m_anFilesWithScore; // index: number right
    std::int64_t m_nFiles = 0;
    std::int64_t m_nScoreSum = 0;
    std::int64_t m_nScoreSquares = 0;
    std::vector<unsigned char> m_abRight; // the current file's, reused
};

// The kind of one answer letter.
CGroupStats::Kind AnswerKindOf(char c);
// 'A'..'E', '-' for empty, '?' for other.
char KindLetter(CGroupStats::Kind kind);
