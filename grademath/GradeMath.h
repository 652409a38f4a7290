#pragma once
// Arithmetic of the grade tools: grade boundaries, pass limits, percentages, the past exam table
// and the total score. Plain values in and out; texts are Windows-1252 bytes.
#include "base/Win1252.h"

#include <string>

// Lower boundaries of the grades 1 to 5 (L4 is the pass limit itself).
struct GradeBoundaries {
    int nL1 = 0;
    int nL2 = 0;
    int nL3 = 0;
    int nL4 = 0;
    int nL5 = 0;
};

// Computed in single precision and rounded up by adding 0.999 and cutting off the fraction.
GradeBoundaries ComputeGradeBoundaries(int nScored, int nPassLimit);

// "SEHR GUT" ... "UNGENÜGEND": the first boundary that the points reach.
CWin1252String GradeWord(const GradeBoundaries& b, int nPoints);

// The ten "from"/"to" values of the grade rows, in field order 1 from, 1 to, 2 from, ... 5 to.
struct GradeRows {
    long long anFrom[5];
    long long anTo[5];
};
GradeRows ComputeGradeRows(const GradeBoundaries& b, int nScored);

// Pass limit of the grade calculator's "Grenze = 60%": S * 0.6f + 0.999f, cut off.
int GradeCalcPassLimit60(int nScored);
// Pass limit taken over from the total score: total * 0.6 + 0.9 in double, cut off.
int TotalScorePassLimit(int nQuestionsTotal);

// Part of the whole in per cent, held in single precision; 0 when there is nothing to divide by.
float Percentage(int nPart, int nWhole);
// The same, formatted "%1.2f" with a point.
CWin1252String PercentText(int nPart, int nWhole);

// The text of the grade calculator's result box.
CWin1252String GradeReportText(int nPoints, int nScored, CWin1252View strGrade);

// Past IMPP exams: exam 0 "Physikum", 1 "Hammerexamen"; terms 0..3 from "Herbst 2006".
constexpr int kPastExamCount = 2;
constexpr int kPastTermCount = 4;
struct PastExam {
    int nScored;
    int nPassLimit;
};
// False for indices outside the table; the entry is left alone then.
bool LookUpPastExam(int nExam, int nTerm, PastExam& entry);
CWin1252String PastExamName(int nExam);
CWin1252String PastTermName(int nTerm);
// "Du siehst jetzt die Daten für das\n<exam> im <term>."
CWin1252String PastExamMessage(int nExam, int nTerm);

// Sum of four counts; saturates instead of overflowing when out-of-range values were taken in.
int SumOfFour(int n1, int n2, int n3, int n4);
