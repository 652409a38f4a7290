/*
 * Walks two keys over one answer text and collects the questions where the keys differ, with the
 * verdict under each key. The totals come from two full Evaluate runs, because the list leaves out
 * the questions on which both keys agree.
 */
#include "core/CompareKeys.h"

#include "core/Evaluate.h"

#include <algorithm>

namespace {
KeyVerdict VerdictAt(CWin1252View answers, CWin1252View key, size_t i) {
    // This test must come first, since key[i] is read right after it.
    if (i >= key.size())
        return KeyVerdict::Missing;
    if (key[i] == '*')
        return KeyVerdict::NotScored;
    // An unanswered question is scored, so it costs a point like a wrong answer.
    return i < answers.size() && answers[i] == key[i] ? KeyVerdict::Correct : KeyVerdict::Wrong;
}
} // namespace

KeyComparison CompareKeys(CWin1252View answers, CWin1252View oldKey, CWin1252View newKey) {
    KeyComparison c;
    c.nOldLength = static_cast<int>(oldKey.size());
    c.nNewLength = static_cast<int>(newKey.size());
    const size_t n = std::max(oldKey.size(), newKey.size());
    // Answers "AB" with old key "AC" and new key "ABD": question 1 is skipped, question 2 goes
    // from Wrong to Correct, question 3 from Missing to Wrong.
    for (size_t i = 0; i < n; ++i) {
        const bool inOld = i < oldKey.size();
        const bool inNew = i < newKey.size();
        if (inOld && inNew && oldKey[i] == newKey[i])
            continue;
        KeyDifference d;
        d.nQuestion = static_cast<int>(i) + 1;
        // Tells a space that was really given from an answer text that ends earlier; cAnswer is '
        // ' in both cases.
        d.bAnswered = i < answers.size();
        d.cAnswer = d.bAnswered ? answers[i] : ' ';
        d.cOld = inOld ? oldKey[i] : ' ';
        d.cNew = inNew ? newKey[i] : ' ';
        d.vOld = VerdictAt(answers, oldKey, i);
        d.vNew = VerdictAt(answers, newKey, i);
        c.aDifferences.push_back(d);
    }
    // The totals come from the evaluation itself, so they are the summary box's numbers.
    EvaluationResult o = Evaluate(answers, oldKey);
    EvaluationResult w = Evaluate(answers, newKey);
    c.nOldCorrect = o.nCorrect;
    c.nOldScored = o.nScored;
    c.nNewCorrect = w.nCorrect;
    c.nNewScored = w.nScored;
    // The summary is the last line of an evaluation; back() relies on there being at least one.
    c.strOldSummary = o.astrLines.back();
    c.strNewSummary = w.astrLines.back();
    return c;
}

CWin1252String KeyVerdictText(KeyVerdict v) {
    switch (v) {
    case KeyVerdict::Correct:
        return "richtig"_w1252;
    case KeyVerdict::Wrong:
        return "falsch"_w1252;
    case KeyVerdict::NotScored:
        return "nicht gewertet"_w1252;
    // Leaves for the dash below, which also serves a value outside the enum.
    case KeyVerdict::Missing:
        break;
    }
    return "-"_w1252;
}
