#pragma once
// One sheet scored against a key, as a row of the score table (CSV, RFC 4180, UTF-8).
#include "core/Evaluate.h"

#include <optional>
#include <string>
#include <string_view>

struct CScoreRow {
    int nAnswers = 0;
    int nQuestions = 0;
    int nScored = 0;
    int nCorrect = 0;
    CWin1252String strPercent; // "%1.2f" as the summary line prints it
    CWin1252String strGrade;   // the grade calculator's word, Windows-1252
};

// The evaluation's numbers and the grade for those points, the scored questions and the pass limit
// (by default 60 % of the scored questions, as "Grenze = 60%" computes it).
CScoreRow ScoreRow(CWin1252View answers, const EvaluationResult& result, std::optional<int> nPassLimit);

// Header and rows end in CR LF.
std::string CsvHeader();
std::string CsvRow(std::string_view strFileUtf8, const CScoreRow& row);
// A field quoted when it holds a comma, a quote or a line break; one that starts with = + - @, a
// tab or CR gets an apostrophe in front, so a spreadsheet shows it as text.
std::string CsvField(std::string_view utf8);
