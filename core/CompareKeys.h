#pragma once
#include "base/Win1252.h"

#include <string>
#include <vector>

// What one question gives an answer under one key.
enum class KeyVerdict {
    Correct,   // richtig
    Wrong,     // falsch (also no answer: it counts as scored and not correct)
    NotScored, // nicht gewertet ('*')
    Missing    // the key has no such question
};

// A question where the two keys differ, or that only one of them has.
struct KeyDifference {
    int nQuestion = 0; // 1-based
    char cAnswer = ' ';
    bool bAnswered = false;
    char cOld = ' '; // meaningful while vOld is not Missing
    char cNew = ' ';
    KeyVerdict vOld = KeyVerdict::Missing;
    KeyVerdict vNew = KeyVerdict::Missing;
};

struct KeyComparison {
    std::vector<KeyDifference> aDifferences; // in question order
    int nOldLength = 0;
    int nNewLength = 0;
    // The evaluation under each key, as the summary line and box count it.
    int nOldCorrect = 0, nOldScored = 0;
    int nNewCorrect = 0, nNewScored = 0;
    CWin1252String strOldSummary; // "ERGEBNIS: ..."
    CWin1252String strNewSummary;
    int PointsDelta() const { return nNewCorrect - nOldCorrect; }
    int ScoredDelta() const { return nNewScored - nOldScored; }
};

// Compares the answers under the sheet's key and a second key, question by question.
KeyComparison CompareKeys(CWin1252View answers, CWin1252View oldKey, CWin1252View newKey);

// "richtig", "falsch", "nicht gewertet", "-" (Windows-1252).
CWin1252String KeyVerdictText(KeyVerdict v);
