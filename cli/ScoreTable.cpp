/*
 * Turns one evaluation into a line of the table: ScoreRow gathers the counts, percentage and
 * grade, and CsvRow joins them behind the escaped file name in the column order of CsvHeader.
 */
#include "cli/ScoreTable.h"

#include "base/Text.h"
#include "grademath/GradeMath.h"

CScoreRow ScoreRow(CWin1252View answers, const EvaluationResult& result, std::optional<int> nPassLimit) {
    CScoreRow row;
    row.nAnswers = static_cast<int>(answers.size());
    row.nQuestions = result.nQuestions;
    row.nScored = result.nScored;
    row.nCorrect = result.nCorrect;
    row.strPercent = Sprintf("%1.2f", {static_cast<double>(result.fPercent)});
    // A limit of 0 counts as given; only an absent one falls back to 60 %.
    const int nLimit = nPassLimit ? *nPassLimit : GradeCalcPassLimit60(result.nScored);
    row.strGrade = GradeWord(ComputeGradeBoundaries(result.nScored, nLimit), result.nCorrect);
    return row;
}

std::string CsvHeader() {
    return "Datei,Antworten,Fragen,Gewertet,Richtig,Prozent,Note\r\n";
}

std::string CsvField(std::string_view utf8) {
    // A spreadsheet computes a cell that starts like a formula; the apostrophe keeps it text.
    std::string text;
    if (!utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos)
        text = '\'';
    text += utf8;
    // Tested after the apostrophe is in place, so that it lands inside the quotes: =a,"b becomes
    // "'=a,""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string CsvRow(std::string_view strFileUtf8, const CScoreRow& row) {
    std::string out = CsvField(strFileUtf8);
    for (int n : {row.nAnswers, row.nQuestions, row.nScored, row.nCorrect}) {
        out += ',';
        out += std::to_string(n);
    }
    out += ',';
    // Percentage and grade are converted to UTF-8 but bypass CsvField, so a comma in either would
    // shift the columns.
    out += FromAnsi(row.strPercent).toStdString();
    out += ',';
    out += FromAnsi(row.strGrade).toStdString();
    out += "\r\n";
    return out;
}
