#pragma once
// What the scoring of a group writes beside the score table: the table per question, the consensus
// key and the optional columns of the score table (CSV, RFC 4180, UTF-8, rows end in CR LF).
#include "grademath/GroupStats.h"

#include <string>
#include <vector>

// One row per question, then after an empty line the summary of the scores; nPassLimit in points.
std::string StatsCsv(const CGroupStats& stats, int nPassLimit);

// The most common answer of each question where more than half of all files gave it, else '*';
// unclear gets the numbers (from 1) of the questions with '*'. A text key, one line.
std::string ConsensusKey(const CGroupStats& stats, std::vector<size_t>& unclear);

// The score table's optional columns: wrong and empty among the scored questions, the percentile
// rank in the group.
std::string CsvHeaderExtraColumns(); // ",Falsch,Leer,Perzentil"
// The scored questions that were not right because the answer was a space or past the answers.
int EmptyScored(CWin1252View answers, CWin1252View key);
std::string CsvExtraFields(int nScored, int nCorrect, int nEmpty, const CGroupStats& stats);
