#pragma once
// The command line of the scoring commands, which work on files without any window.
#include "readers/KeyReader.h"

#include <QString>
#include <QStringList>
#include <optional>

struct CScoringArgs {
    enum Command { None, EvaluateSheet, SetSolutions, SetAnswers, Score };
    Command m_nCommand = None;
    QStringList m_astrFiles; // the file names in the order given
    KeyChoices m_choices;
    std::optional<int> m_nPassLimit; // --limit; else 60 % of the scored questions
    QString m_strCsvPath;            // --csv; else standard output
    QString m_strPdfDir;             // --pdf-dir
    QString m_strStatsPath;          // --stats: the table per question
    QString m_strConsensusPath;      // --consensus-key
    QString m_strStatsPdfPath;       // --stats-pdf: the group report
    bool m_bExtraColumns = false;    // --extra-columns: Falsch, Leer, Perzentil in the score table
    int m_nMarkBelow = 50;           // --mark-below: the report marks questions under this share right, in %
    QString m_strError;              // German; set when the arguments are wrong

    bool IsValid() const { return m_strError.isEmpty(); }
};

// Whether the arguments (without the program name) name one of the scoring commands.
bool IsScoringCommand(const QStringList& arguments);
CScoringArgs ParseScoringArgs(const QStringList& arguments);

// The part of --help about the scoring commands.
QString ScoringHelp();
