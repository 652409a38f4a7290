/*
 * Formats the figures of a scored group as CSV text and derives a key from the group's answers.
 * The numbers are read from a CGroupStats and not changed; a value that does not exist becomes an
 * empty field, which keeps it apart from zero. The header and the fields of the extra score
 * columns are built separately and must keep the same order. EmptyScored yields a count of the
 * kind CsvExtraFields takes as nEmpty.
 */
#include "cli/StatsTable.h"

#include "base/Text.h"
#include "cli/ScoreTable.h"

namespace {
std::string Decimal(const std::optional<double>& value, int nPlaces) {
    return value ? FormatFixed(*value, nPlaces) : std::string();
}

std::string Share(std::int64_t nPart, std::int64_t nWhole) {
    // Without files there is no share, and the division below would have a zero divisor.
    if (nWhole == 0)
        return {};
    return FormatFixed(static_cast<double>(nPart) / static_cast<double>(nWhole), 4);
}

std::string Number(const std::optional<int>& n) {
    return n ? std::to_string(*n) : std::string();
}

int UndefinedDiscriminations(const CGroupStats& stats) {
    int n = 0;
    for (size_t q = 0; q < stats.Questions(); ++q)
        if (stats.IsScored(q) && !stats.Discrimination(q))
            ++n;
    return n;
}
} // namespace

std::string StatsCsv(const CGroupStats& stats, int nPassLimit) {
    std::string out = "Frage,Lösung,A,B,C,D,E,Leer,Andere,Anteil richtig,Trennschärfe,Häufigste,"
                      "Anteil häufigste\r\n";
    const CWin1252String& key = stats.Key();
    for (size_t q = 0; q < stats.Questions(); ++q) {
        out += std::to_string(q + 1);
        out += ',';
        // A question past the end of the key leaves the field empty but keeps its commas, so later
        // columns stay aligned. The letter goes through QString because toStdString gives UTF-8.
        if (q < key.size())
            out += CsvField(FromAnsi(key.substr(q, 1)).toStdString());
        for (int k = 0; k < CGroupStats::kindCount; ++k) {
            out += ',';
            out += std::to_string(stats.Count(q, static_cast<CGroupStats::Kind>(k)));
        }
        out += ',';
        out += Decimal(stats.ShareCorrect(q), 4);
        out += ',';
        out += Decimal(stats.Discrimination(q), 4);
        out += ',';
        // Tied kinds are all listed: a tie of A and C reads A/C.
        const std::vector<CGroupStats::Kind> most = stats.MostCommon(q);
        for (size_t i = 0; i < most.size(); ++i) {
            if (i > 0)
                out += '/';
            out += KindLetter(most[i]);
        }
        out += ',';
        // Tied kinds have equal counts, so the first one serves for all. The share is taken of all
        // files, not only of those that answered.
        if (!most.empty())
            out += Share(stats.Count(q, most.front()), stats.Files());
        out += "\r\n";
    }
    out += "\r\n";
    auto line = [&](const char* name, const std::string& value) {
        out += name;
        out += ',';
        out += value;
        out += "\r\n";
    };
    line("Dateien", std::to_string(stats.Files()));
    line("Gewertete Fragen", std::to_string(stats.ScoredQuestions()));
    line("Mittelwert", Decimal(stats.Mean(), 4));
    line("Standardabweichung", Decimal(stats.StandardDeviation(), 4));
    line("Median", Decimal(stats.Median(), 4));
    line("Niedrigste", Number(stats.Lowest()));
    line("Höchste", Number(stats.Highest()));
    line("Bestehensgrenze", std::to_string(nPassLimit));
    line("Bestanden", std::to_string(stats.FilesReaching(nPassLimit)));
    line("Ohne Trennschärfe", std::to_string(UndefinedDiscriminations(stats)));
    return out;
}

std::string ConsensusKey(const CGroupStats& stats, std::vector<size_t>& unclear) {
    std::string key;
    unclear.clear();
    for (size_t q = 0; q < stats.Questions(); ++q) {
        // The size test comes first because front() is not allowed on an empty list. With 10
        // files, 5 equal answers fail (10 > 10), while 6 pass (12 > 10).
        const std::vector<CGroupStats::Kind> most = stats.MostCommon(q);
        // A tie, an empty answer or no majority of all files gives no key letter.
        const bool bClear = most.size() == 1 && most.front() <= CGroupStats::kindE &&
                            2 * stats.Count(q, most.front()) > stats.Files();
        // Each question adds exactly one character, so positions in the key stay in step with the
        // question numbers.
        key += bClear ? KindLetter(most.front()) : '*';
        if (!bClear)
            unclear.push_back(q + 1);
    }
    return key + "\n";
}

std::string CsvHeaderExtraColumns() {
    return ",Falsch,Leer,Perzentil";
}

// Answers shorter than the key count as if filled up with spaces. Key "AB*C" with answers "A"
// gives 2: questions 2 and 4, as '*' is skipped.
int EmptyScored(CWin1252View answers, CWin1252View key) {
    int n = 0;
    for (size_t q = 0; q < key.size(); ++q) {
        if (key[q] == '*')
            continue;
        const char a = q < answers.size() ? answers[q] : ' ';
        // Where the key itself holds a space, a space is the matching answer and does not count as
        // empty.
        if (a == ' ' && a != key[q])
            ++n;
    }
    return n;
}

// Wrong answers are what remains: 30 scored, 22 correct and 3 empty give 5. The counts must
// therefore belong to the same answers and key. The leading comma lets the text follow a finished
// row.
std::string CsvExtraFields(int nScored, int nCorrect, int nEmpty, const CGroupStats& stats) {
    return "," + std::to_string(nScored - nCorrect - nEmpty) + "," + std::to_string(nEmpty) + "," +
           Decimal(stats.PercentileRank(nCorrect), 2);
}
