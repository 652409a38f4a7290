/*
 * Turns the command line into a CScoringArgs, or into one where only a German error text is set.
 * One pass sorts the arguments into file names, commands and options and notes which options
 * appeared. Only then are the options and the number of files checked against the command, so
 * options may stand before or after it. Parsing stops at the first mistake and opens no file.
 * IsScoringCommand is the quick test whether a command is present, and it ends at "--" just as the
 * parser stops looking for options there.
 */
#include "cli/ScoringArgs.h"

#include <QRegularExpression>

namespace {
// One row per command, read in both directions: CommandOf recognises an argument, NameOf puts the
// command into an error text.
struct CommandName {
    const char* name;
    CScoringArgs::Command command;
};
// A new command needs a row here and a case in the switch at the end of ParseScoringArgs; without
// that case its files would go uncounted.
constexpr CommandName kCommands[] = {
    {"--evaluate", CScoringArgs::EvaluateSheet},
    {"--set-solutions", CScoringArgs::SetSolutions},
    {"--set-answers", CScoringArgs::SetAnswers},
    {"--score", CScoringArgs::Score},
};

// None has no row and gives the empty string, never a null pointer, so the result can go straight
// into QLatin1String.
const char* NameOf(CScoringArgs::Command command) {
    for (const CommandName& c : kCommands)
        if (c.command == command)
            return c.name;
    return "";
}

// The whole argument must match, case included: --score=x is no command and ends in the parser as
// an unknown option.
std::optional<CScoringArgs::Command> CommandOf(const QString& arg) {
    for (const CommandName& c : kCommands)
        if (arg == QLatin1String(c.name))
            return c.command;
    return std::nullopt;
}

// 0 to 32000, as the grade calculator takes it; digits only.
std::optional<int> ParseCount(const QString& text, int nMin, int nMax) {
    // At most six digits keep toInt from overflowing; a sign or an empty text already fails here.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    int n = text.toInt();
    // Both ends are allowed: with the range 0 to 32000, 32000 passes and 32001 does not.
    if (n < nMin || n > nMax)
        return std::nullopt;
    return n;
}

// Starts from a fresh object, so nothing parsed before the mistake reaches the caller. The text
// must not be empty, because IsValid looks at nothing else.
CScoringArgs Fail(const QString& why) {
    CScoringArgs args;
    args.m_strError = why;
    return args;
}
} // namespace

bool IsScoringCommand(const QStringList& arguments) {
    for (const QString& arg : arguments) {
        // Behind "--" even --score is a file name, so the search for a command ends here.
        if (arg == QLatin1String("--"))
            return false;
        if (CommandOf(arg))
            return true;
    }
    return false;
}

// An option given twice is accepted and the later value wins: --limit 10 --limit 12 leaves 12. The
// result is valid only with a command set and a number of files that fits it, so the commands can
// index m_astrFiles without checking again.
CScoringArgs ParseScoringArgs(const QStringList& arguments) {
    CScoringArgs args;
    bool optionsEnded = false;
    // Which options were given, so that one that does not belong to the command is named.
    QStringList keyOptions, scoreOptions;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // A lone dash counts as a file name. Testing optionsEnded first makes everything behind
        // "--" a file name too, even --csv or a second "--".
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            // An empty argument has no dash to mark it as an option, so it would otherwise be
            // stored as a file.
            if (arg.isEmpty())
                return Fail(QStringLiteral("Ein leerer Dateiname ist nicht möglich."));
            args.m_astrFiles << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (auto command = CommandOf(arg)) {
            // The same command given twice passes; only two different ones contradict each other.
            if (args.m_nCommand != CScoringArgs::None && args.m_nCommand != *command)
                return Fail(QStringLiteral("„%1“ und „%2“ können nicht zusammen angegeben werden.")
                                .arg(QLatin1String(NameOf(args.m_nCommand)), arg));
            args.m_nCommand = *command;
            continue;
        }
        // --name VALUE or --name=VALUE
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // Split at the first equals sign only, so --csv=a=b.csv gives the name --csv and the value
        // a=b.csv.
        const QString name = eq < 0 ? arg : arg.left(eq);
        // Fetches the option's value and, when that is the next argument, moves the loop's i past
        // it; a branch must therefore call it only once. No value means the arguments ran out,
        // while --csv= yields an empty text, which the branches for paths test for separately.
        auto value = [&]() -> std::optional<QString> {
            if (eq >= 0)
                return arg.mid(eq + 1);
            if (i + 1 >= arguments.size())
                return std::nullopt;
            // Taken as it stands, even with a leading dash: in --csv --limit the path is
            // "--limit".
            return arguments[++i];
        };
        if (name == QLatin1String("--preliminary") || name == QLatin1String("--rowwise")) {
            // A switch with a value, such as --rowwise=1, is refused rather than the value being
            // dropped unnoticed.
            if (eq >= 0)
                return Fail(QStringLiteral("„%1“ nimmt keinen Wert.").arg(name));
            if (name == QLatin1String("--preliminary"))
                args.m_choices.bPreliminary = TRUE;
            else
                args.m_choices.bColumnwise = FALSE;
            // Recorded under the bare name, without a value, for the check against the command
            // after the loop.
            keyOptions << name;
        } else if (name == QLatin1String("--group")) {
            auto v = value();
            if (!v)
                return Fail(QStringLiteral("„--group“ braucht die Gruppe: A oder B."));
            if (v->compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
                args.m_choices.nGroup = 0;
            else if (v->compare(QLatin1String("B"), Qt::CaseInsensitive) == 0)
                args.m_choices.nGroup = 1;
            else
                return Fail(QStringLiteral("„--group“ kennt nur die Gruppen A und B, nicht „%1“.").arg(*v));
            keyOptions << name;
        } else if (name == QLatin1String("--table")) {
            auto v = value();
            if (!v)
                return Fail(QStringLiteral("„--table“ braucht die Größe der Tabelle, z. B. 18x6."));
            // For 18x6 the x is at index 2, which leaves "18" and "6". Without an x both numbers
            // stay unset, and 18x6x2 fails because "6x2" is not a number.
            const qsizetype x = v->indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
            auto rows = x < 0 ? std::nullopt : ParseCount(v->left(x), 1, 100);
            auto columns = x < 0 ? std::nullopt : ParseCount(v->mid(x + 1), 1, 100);
            if (!rows || !columns)
                return Fail(QStringLiteral("„--table %1“ geht nicht: Bitte gib ZEILENxSPALTEN an, beides "
                                           "von 1 bis 100, z. B. 18x6.")
                                .arg(*v));
            args.m_choices.nTableRows = *rows;
            args.m_choices.nTableColumns = *columns;
            keyOptions << name;
        } else if (name == QLatin1String("--limit")) {
            auto v = value();
            // A missing value and an unusable one both end as nullopt and share one message.
            auto limit = v ? ParseCount(*v, 0, 32000) : std::nullopt;
            if (!limit)
                return Fail(QStringLiteral("„--limit“ braucht die Bestehensgrenze in Punkten, eine ganze "
                                           "Zahl von 0 bis 32000."));
            // 0 is a real limit here and stays distinct from the unset optional, which means 60 %.
            args.m_nPassLimit = *limit;
            scoreOptions << name;
        } else if (name == QLatin1String("--mark-below")) {
            auto v = value();
            auto percent = v ? ParseCount(*v, 0, 100) : std::nullopt;
            if (!percent)
                return Fail(QStringLiteral("„--mark-below“ braucht den Anteil richtig in Prozent, unter dem "
                                           "eine Frage markiert wird, eine ganze Zahl von 0 bis 100."));
            args.m_nMarkBelow = *percent;
            scoreOptions << name;
        } else if (name == QLatin1String("--extra-columns")) {
            if (eq >= 0)
                return Fail(QStringLiteral("„%1“ nimmt keinen Wert.").arg(name));
            args.m_bExtraColumns = true;
            scoreOptions << name;
        } else if (name == QLatin1String("--stats") || name == QLatin1String("--consensus-key") ||
                   name == QLatin1String("--stats-pdf")) {
            auto v = value();
            if (!v || v->isEmpty())
                return Fail(
                    QStringLiteral("„%1“ braucht den Namen der Datei, in die geschrieben wird.").arg(name));
            // Unlike --csv, these outputs cannot go to standard output, where a second content
            // would mix with the score table.
            if (*v == QLatin1String("-"))
                return Fail(QStringLiteral("„%1 -“ geht nicht: die Standardausgabe trägt die Tabelle der "
                                           "Punkte. Gib einen Dateinamen an.")
                                .arg(name));
            (name == QLatin1String("--stats")           ? args.m_strStatsPath
             : name == QLatin1String("--consensus-key") ? args.m_strConsensusPath
                                                        : args.m_strStatsPdfPath) = *v;
            scoreOptions << name;
        } else if (name == QLatin1String("--csv") || name == QLatin1String("--pdf-dir")) {
            auto v = value();
            if (!v || v->isEmpty())
                return Fail(name == QLatin1String("--csv")
                                ? QStringLiteral("„--csv“ braucht den Namen der CSV-Datei.")
                                : QStringLiteral("„--pdf-dir“ braucht den Namen eines Ordners."));
            (name == QLatin1String("--csv") ? args.m_strCsvPath : args.m_strPdfDir) = *v;
            // Only --csv gives the dash this meaning; --pdf-dir - names a folder called "-". The
            // option is still recorded below, so even --csv - is refused for a command other than
            // --score.
            if (name == QLatin1String("--csv") && *v == QLatin1String("-"))
                args.m_strCsvPath.clear(); // standard output, as without --csv
            scoreOptions << name;
        } else {
            // Shows the argument as typed, with any value after the equals sign. Short options
            // such as -x end here too.
            return Fail(QStringLiteral("Unbekannte Option „%1“.").arg(arg));
        }
    }

    const QString command = QLatin1String(NameOf(args.m_nCommand));
    // Only these two commands read a key, and the key options do nothing but steer that reading.
    const bool takesKey =
        args.m_nCommand == CScoringArgs::SetSolutions || args.m_nCommand == CScoringArgs::Score;
    // Checked after the loop because an option may precede its command, as in --group B
    // --set-solutions. With several misplaced options the first one given is named.
    if (!takesKey && !keyOptions.isEmpty())
        return Fail(QStringLiteral("„%1“ gilt nur für --set-solutions und --score, nicht für %2.")
                        .arg(keyOptions.first(), command));
    if (args.m_nCommand != CScoringArgs::Score && !scoreOptions.isEmpty())
        return Fail(
            QStringLiteral("„%1“ gilt nur für --score, nicht für %2.").arg(scoreOptions.first(), command));

    // The position decides what a file is: the commands take the first as their source, or as the
    // sheet for --evaluate, and the sheet to be changed as the second.
    const qsizetype n = args.m_astrFiles.size();
    switch (args.m_nCommand) {
    case CScoringArgs::EvaluateSheet:
        // With two or more files the second is the first surplus one, so index 1 exists whenever
        // it is named.
        if (n != 1)
            return Fail(n == 0 ? QStringLiteral("„--evaluate“ braucht den Namen eines Bogens (.mrk).")
                               : QStringLiteral("„--evaluate“ nimmt nur einen Bogen; „%1“ ist zu viel.")
                                     .arg(args.m_astrFiles[1]));
        break;
    case CScoringArgs::SetSolutions:
    case CScoringArgs::SetAnswers:
        // The same holds one place further on: index 2 is read only when there are at least three
        // files.
        if (n != 2)
            return Fail(n < 2 ? QStringLiteral("„%1“ braucht zwei Dateien: %2 und den Bogen (.mrk).")
                                    .arg(command, args.m_nCommand == CScoringArgs::SetSolutions
                                                      ? QStringLiteral("die Lösungsdatei")
                                                      : QStringLiteral("die Antwortdatei"))
                              : QStringLiteral("„%1“ nimmt nur zwei Dateien; „%2“ ist zu viel.")
                                    .arg(command, args.m_astrFiles[2]));
        break;
    case CScoringArgs::Score:
        // There is no upper bound: the first file is the key and all the others are answer files.
        if (n < 2)
            return Fail(
                QStringLiteral("„--score“ braucht die Lösungsdatei und mindestens eine Antwortdatei."));
        break;
    // Reached by file names alone, for example; a result without an error therefore has a command.
    case CScoringArgs::None:
        return Fail(QStringLiteral("Es wurde kein Befehl angegeben."));
    }
    return args;
}

// Ranges, defaults and the column list are written out here by hand. A change to the limits in
// ParseScoringArgs, to the default of m_nMarkBelow or to CsvHeader must be repeated in this text.
QString ScoringHelp() {
    return QStringLiteral(
        "Auswerten ohne Fenster:\n"
        "  --evaluate BOGEN.mrk\n"
        "                      gibt die Zeilen der Auswertung aus, eine je Frage, dann die\n"
        "                      Zeile „ERGEBNIS: …“\n"
        "  --set-solutions LÖSUNG BOGEN.mrk [Lösungsoptionen]\n"
        "                      liest die Lösungen wie „Lösungen importieren“ und speichert sie im\n"
        "                      Bogen (der angelegt wird, wenn es ihn nicht gibt)\n"
        "  --set-answers ANTWORTEN BOGEN.mrk\n"
        "                      liest die Antworten wie „Antworten importieren“ (F3) und speichert\n"
        "                      sie im Bogen; eine Datei ohne Antwort oder ohne Text wird abgelehnt\n"
        "  --score LÖSUNG ANTWORTEN... [Lösungsoptionen] [--limit P] [--csv AUSGABE.csv]\n"
        "          [--pdf-dir ORDNER] [--extra-columns] [--stats FRAGEN.csv]\n"
        "          [--consensus-key SCHLÜSSEL.txt] [--stats-pdf GRUPPE.pdf] [--mark-below P]\n"
        "                      wertet jede Antwortdatei gegen LÖSUNG aus und schreibt eine\n"
        "                      CSV-Tabelle: Datei,Antworten,Fragen,Gewertet,Richtig,Prozent,Note\n"
        "\n"
        "LÖSUNG ist eine HTML-Tabelle (.htm, .html), ein Bogen (.mrk, dessen Lösungen) oder eine\n"
        "Textdatei; ANTWORTEN ist ein Bogen (.mrk, oder eine Datei, die genau einen Bogen enthält:\n"
        "dessen Antworten) oder eine Textdatei. Ein neuer BOGEN braucht die Endung .mrk. In der\n"
        "CSV-Tabelle bekommt ein Dateiname, der mit = + - @, Tabulator oder CR beginnt, ein\n"
        "Apostroph davor, damit eine Tabellenkalkulation ihn nicht als Formel rechnet.\n"
        "Buchstaben eines Bogens werden groß genommen wie im Fenster. Mehr als 255 Lösungen oder\n"
        "Antworten: genommen werden die ersten 255, die Standardfehlerausgabe sagt es je Datei.\n"
        "\n"
        "Lösungsoptionen (für HTML-Tabellen, mit dem gespeicherten Such-Schema):\n"
        "  --group A|B         Gruppe A (Standard) oder B\n"
        "  --preliminary       vorläufiges Ergebnis: eine leere Zelle wird zu „*“\n"
        "  --rowwise           die Tabelle zeilenweise lesen (Standard: spaltenweise)\n"
        "  --table ZxS         Zeilen x Spalten der Tabelle, je 1 bis 100 (Standard: 18x6)\n"
        "Für --score:\n"
        "  --limit P           Bestehensgrenze in Punkten (Standard: 60 % der gewerteten Fragen)\n"
        "  --csv AUSGABE.csv   die Tabelle in diese Datei statt auf die Standardausgabe („-“)\n"
        "  --pdf-dir ORDNER    dazu jede Auswertung als ORDNER/NAME.pdf (NAME wie die\n"
        "                      Antwortdatei, bei gleichen Namen mit -2, -3, …)\n"
        "  --extra-columns     dazu die Spalten Falsch, Leer (je unter den gewerteten Fragen)\n"
        "                      und Perzentil: der Anteil der Dateien mit weniger Richtigen\n"
        "                      plus die Hälfte derer mit gleich vielen, in Prozent\n"
        "  --stats FRAGEN.csv  eine Zeile je Frage: Frage,Lösung,A,B,C,D,E,Leer,Andere,\n"
        "                      Anteil richtig,Trennschärfe,Häufigste,Anteil häufigste; darunter\n"
        "                      Anzahl, Mittelwert, Standardabweichung, Median, Minimum, Maximum\n"
        "                      und Bestandene\n"
        "  --consensus-key SCHLÜSSEL.txt\n"
        "                      ein Schlüssel aus der häufigsten Antwort je Frage; wo sie nicht\n"
        "                      mehr als die Hälfte aller Dateien gaben, steht „*“ (die\n"
        "                      Standardfehlerausgabe nennt diese Fragen)\n"
        "  --stats-pdf GRUPPE.pdf\n"
        "                      die Gruppenauswertung als PDF: Verteilung der Punkte und Anteil\n"
        "                      richtig je Frage\n"
        "  --mark-below P      markiert dort die Fragen mit weniger als P % richtig (Standard: 50)\n"
        "\n"
        "Beispiele:\n"
        "  markreckon --evaluate bogen.mrk\n"
        "  markreckon --set-solutions loesungen.htm bogen.mrk --group B\n"
        "  markreckon --set-answers antworten.txt bogen.mrk\n"
        "  markreckon --score loesungen.htm antworten/*.txt --csv noten.csv --pdf-dir pdf\n"
        "  markreckon --score loesungen.htm antworten/*.txt --stats fragen.csv --stats-pdf gruppe.pdf\n");
}
