/*
 * Gathers statistics on answer files scored against a fixed key. Add folds each file into running
 * sums: counts per question, a histogram of scores, and the sum and sum of squares of the scores.
 * The queries work from these totals alone, so they can be asked between any two additions.
 * Results that need more files than were added come back empty.
 */
#include "grademath/GroupStats.h"

#include <algorithm>
#include <cmath>

CGroupStats::Kind AnswerKindOf(char c) {
    if (c >= 'A' && c <= 'E')
        return static_cast<CGroupStats::Kind>(c - 'A');
    if (c == ' ')
        return CGroupStats::kindEmpty;
    return CGroupStats::kindOther;
}

char KindLetter(CGroupStats::Kind kind) {
    if (kind <= CGroupStats::kindE)
        return static_cast<char>('A' + kind);
    return kind == CGroupStats::kindEmpty ? '-' : '?';
}

CGroupStats::CGroupStats(CWin1252View key) : m_strKey(key), m_aQuestions(key.size()) {
    m_nScored = static_cast<int>(std::count_if(key.begin(), key.end(), [](char c) { return c != '*'; }));
    // One slot for each possible score from 0 to the number of scored questions, so the histogram
    // is never without a slot.
    m_anFilesWithScore.assign(static_cast<size_t>(m_nScored) + 1, 0);
}

int CGroupStats::Add(CWin1252View full) {
    // A sheet from elsewhere may hold millions of answers; past the key only an answer field's worth
    // is counted, so one such file cannot take the memory.
    const CWin1252View answers = full.substr(0, std::max(m_strKey.size(), kCountedPastTheKey));
    // The list only grows. Files added earlier have no counts for the new questions; Count makes
    // up for that by treating them as empty.
    if (answers.size() > m_aQuestions.size())
        m_aQuestions.resize(answers.size());
    // Right answers are marked first and credited in a second pass, because nScoreSumRight needs
    // the file's final score, known only after the last letter.
    m_abRight.assign(m_strKey.size(), 0);
    int nRight = 0;
    static const auto kinds = [] {
        std::array<unsigned char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<size_t>(c)] = static_cast<unsigned char>(AnswerKindOf(static_cast<char>(c)));
        return table;
    }();
    const size_t nKey = m_strKey.size();
    for (size_t q = 0; q < answers.size(); ++q) {
        const char a = answers[q];
        ++m_aQuestions[q].anKind[kinds[static_cast<unsigned char>(a)]];
        // A star in the key never counts as right, even against a star in the answers. This keeps
        // nRight within m_nScored and so within the histogram.
        if (q < nKey && a == m_strKey[q] && a != '*') {
            m_abRight[q] = 1;
            ++nRight;
        }
    }
    for (size_t q = 0; q < m_abRight.size(); ++q)
        if (m_abRight[q]) {
            ++m_aQuestions[q].nCorrect;
            m_aQuestions[q].nScoreSumRight += nRight;
        }
    ++m_nFiles;
    ++m_anFilesWithScore[static_cast<size_t>(nRight)];
    m_nScoreSum += nRight;
    m_nScoreSquares += static_cast<std::int64_t>(nRight) * nRight;
    return nRight;
}

// q must be below Questions(); it is not checked here.
std::int64_t CGroupStats::Count(size_t q, Kind kind) const {
    const Question& question = m_aQuestions[q];
    if (kind != kindEmpty)
        return question.anKind[kind];
    // Files that stop before the question left it empty as well.
    std::int64_t nGiven = 0;
    // With 10 files, 7 letters A to E and 1 other character at this question, 2 are empty, whether
    // they held a space or ended earlier.
    for (int k = 0; k < kindCount; ++k)
        if (k != kindEmpty)
            nGiven += question.anKind[k];
    return m_nFiles - nGiven;
}

std::optional<double> CGroupStats::ShareCorrect(size_t q) const {
    if (!IsScored(q) || m_nFiles == 0)
        return std::nullopt;
    // Files that end before the question stay in the divisor and so count as not right.
    return static_cast<double>(Correct(q)) / static_cast<double>(m_nFiles);
}

std::optional<double> CGroupStats::Discrimination(size_t q) const {
    if (!IsScored(q) || m_nFiles < 2)
        return std::nullopt;
    // Sums of x (right) and y (the score without this question) over the files, exact in long double.
    using R = long double;
    const R n = static_cast<R>(m_nFiles);
    const R c = static_cast<R>(Correct(q));
    const R sumTRight = static_cast<R>(m_aQuestions[q].nScoreSumRight);
    // x is 0 or 1, so its square is x itself and both sums equal the number right.
    const R sx = c, sxx = c;
    const R sy = static_cast<R>(m_nScoreSum) - c;
    // With T the full score, y = T - x, so the sum of y² is that of T² - 2Tx + x. Scores 3, 2, 1
    // with the first two files right give 14 - 2 * 5 + 2 = 6, matching y = 2, 1, 1.
    const R syy = static_cast<R>(m_nScoreSquares) - 2 * sumTRight + c;
    const R sxy = sumTRight - c;
    const R vx = n * sxx - sx * sx;
    const R vy = n * syy - sy * sy;
    // Without variation in x or y the divisor below would be zero.
    if (vx <= 0 || vy <= 0)
        return std::nullopt;
    // In the same example vx = 2, vy = 2 and the numerator is 3 * 3 - 2 * 4 = 1, so r = 0.5.
    const R r = (n * sxy - sx * sy) / std::sqrt(vx * vy);
    // Rounding in the root and the division could push r slightly past 1.
    return static_cast<double>(std::clamp<R>(r, -1, 1));
}

std::vector<CGroupStats::Kind> CGroupStats::MostCommon(size_t q) const {
    std::vector<Kind> kinds;
    if (m_nFiles == 0)
        return kinds;
    // Starts below any count, so kind A always opens the list. If every file gave some other
    // character, all six kinds tie at zero and are returned.
    std::int64_t nMost = -1;
    for (int k = kindA; k <= kindEmpty; ++k) {
        const std::int64_t n = Count(q, static_cast<Kind>(k));
        if (n > nMost) {
            nMost = n;
            kinds.clear();
        }
        if (n == nMost)
            kinds.push_back(static_cast<Kind>(k));
    }
    return kinds;
}

std::optional<double> CGroupStats::Mean() const {
    if (m_nFiles == 0)
        return std::nullopt;
    return static_cast<double>(m_nScoreSum) / static_cast<double>(m_nFiles);
}

std::optional<double> CGroupStats::StandardDeviation() const {
    if (m_nFiles < 2)
        return std::nullopt;
    using R = long double;
    const R n = static_cast<R>(m_nFiles);
    const R s = static_cast<R>(m_nScoreSum);
    // Sample variance from the sums alone: scores 3, 2, 1 give (3 * 14 - 36) / (3 * 2) = 1.
    const R v = (n * static_cast<R>(m_nScoreSquares) - s * s) / (n * (n - 1));
    return static_cast<double>(std::sqrt(std::max<R>(v, 0)));
}

std::optional<double> CGroupStats::Median() const {
    if (m_nFiles == 0)
        return std::nullopt;
    // The scores at places (n-1)/2 and n/2 counted from 0 in ascending order.
    auto at = [&](std::int64_t place) {
        std::int64_t seen = 0;
        for (size_t s = 0; s < m_anFilesWithScore.size(); ++s) {
            seen += m_anFilesWithScore[s];
            if (seen > place)
                return static_cast<double>(s);
        }
        return static_cast<double>(m_anFilesWithScore.size() - 1);
    };
    // Four files average places 1 and 2; with five, both calls ask for place 2 and the mean
    // changes nothing.
    return (at((m_nFiles - 1) / 2) + at(m_nFiles / 2)) / 2.0;
}

std::optional<int> CGroupStats::Lowest() const {
    for (size_t s = 0; s < m_anFilesWithScore.size(); ++s)
        if (m_anFilesWithScore[s] > 0)
            return static_cast<int>(s);
    return std::nullopt;
}

std::optional<int> CGroupStats::Highest() const {
    // The decrement sits in the condition so that the unsigned index still visits 0 and then
    // stops.
    for (size_t s = m_anFilesWithScore.size(); s-- > 0;)
        if (m_anFilesWithScore[s] > 0)
            return static_cast<int>(s);
    return std::nullopt;
}

std::int64_t CGroupStats::FilesWithScore(int nScore) const {
    if (nScore < 0 || static_cast<size_t>(nScore) >= m_anFilesWithScore.size())
        return 0;
    return m_anFilesWithScore[static_cast<size_t>(nScore)];
}

std::int64_t CGroupStats::FilesReaching(int nPoints) const {
    std::int64_t n = 0;
    // Negative points start at score 0 and so count all files.
    for (size_t s = static_cast<size_t>(std::max(nPoints, 0)); s < m_anFilesWithScore.size(); ++s)
        n += m_anFilesWithScore[s];
    return n;
}

std::optional<double> CGroupStats::PercentileRank(int nScore) const {
    if (m_nFiles == 0)
        return std::nullopt;
    std::int64_t nBelow = 0;
    // A score beyond the histogram ends the loop early and has no equals, so its rank is 100.
    for (int s = 0; s < nScore && static_cast<size_t>(s) < m_anFilesWithScore.size(); ++s)
        nBelow += m_anFilesWithScore[static_cast<size_t>(s)];
    const double below = static_cast<double>(nBelow), equal = static_cast<double>(FilesWithScore(nScore));
    // With 10 files, 4 below and 2 equal, the rank is 100 * (4 + 1) / 10 = 50.
    return 100.0 * (below + 0.5 * equal) / static_cast<double>(m_nFiles);
}
