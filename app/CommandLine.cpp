/*
 * Turns the program's arguments into a CCommandLineInfo and supplies the help and version texts.
 * The parser first looks for help and version, then reads left to right into a command, its
 * operands and a list of files, and finally checks that list against the command. Errors come back
 * as a result of kind Invalid with a German reason, so printing and the exit status are left to
 * the caller. WithoutQtOptions is meant for a list that Qt has not filtered yet and has to run
 * before the parser, which rejects Qt's options as unknown.
 */
#include "app/CommandLine.h"

#include "cli/ScoringArgs.h"

#include <optional>

#ifndef MARKRECKON_VERSION
// Must stay a string literal, because VersionText joins it to its neighbours at compile time.
#define MARKRECKON_VERSION "2.5.0.1"
#endif

namespace {
// Compares the whole rest after one leading character, ignoring case: "/P" and "-p" match "p",
// while "/pt" and "--p" do not.
bool IsSwitch(const QString& arg, const char* name) {
    return arg.size() > 1 && (arg[0] == QLatin1Char('/') || arg[0] == QLatin1Char('-')) &&
           arg.mid(1).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Starts from a fresh object, so a rejected command line carries none of the values read before
// the error.
CCommandLineInfo Invalid(const QString& why) {
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::Invalid;
    info.m_strError = why;
    return info;
}
} // namespace

// Drops Qt's options together with their values: "-style fusion a.mrk" leaves "a.mrk". Without
// that the value would pass for a second file name.
QStringList WithoutQtOptions(const QStringList& arguments) {
    static const QStringList withValue = {QStringLiteral("platform"),
                                          QStringLiteral("platformpluginpath"),
                                          QStringLiteral("platformtheme"),
                                          QStringLiteral("plugin"),
                                          QStringLiteral("qwindowgeometry"),
                                          QStringLiteral("qwindowicon"),
                                          QStringLiteral("qwindowtitle"),
                                          QStringLiteral("display"),
                                          QStringLiteral("geometry"),
                                          QStringLiteral("style"),
                                          QStringLiteral("stylesheet"),
                                          QStringLiteral("session"),
                                          QStringLiteral("name"),
                                          QStringLiteral("title"),
                                          QStringLiteral("visual"),
                                          QStringLiteral("qwindowopengl")};
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                      QStringLiteral("sync"),    QStringLiteral("testability")};
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // The "--" itself is copied along with the rest, since the parser still needs it to take
        // what follows as file names.
        if (arg == QLatin1String("--")) {
            out << arguments.mid(i);
            break;
        }
        // Qt's options are matched with one dash or two. Other arguments, and a lone "-", give an
        // empty name and are kept.
        QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2)
                       : arg.startsWith(QLatin1Char('-'))  ? arg.mid(1)
                                                           : QString();
        // An option that stands last has no value to skip; it is kept, and the parser then reports
        // it as unknown.
        if (!name.isEmpty() && withValue.contains(name) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        if (!name.isEmpty() && (flags.contains(name) || name.startsWith(QLatin1String("qmljsdebugger="))))
            continue;
        out << arg;
    }
    return out;
}

CCommandLineInfo ParseCommandLine(const QStringList& arguments) {
    // Help and version win wherever they stand, so they work whatever else is wrong.
    for (const QString& arg : arguments) {
        // Behind "--" even "-h" is a file name, so the search ends here.
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("-?") ||
            arg == QLatin1String("/?")) {
            CCommandLineInfo info;
            info.m_nShellCommand = CCommandLineInfo::ShowHelp;
            return info;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            CCommandLineInfo info;
            info.m_nShellCommand = CCommandLineInfo::ShowVersion;
            return info;
        }
    }
    CCommandLineInfo info;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Takes the following argument and moves the loop index, which is captured by reference,
        // so the loop does not read that argument again. At the end of the list the index stays
        // put and nothing is returned.
        auto next = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        // An empty argument and a lone "-" count as file names too; the test for empty must come
        // before arg[0] is read.
        if (optionsEnded || arg.isEmpty() || !(arg[0] == QLatin1Char('-') || arg[0] == QLatin1Char('/')) ||
            arg == QLatin1String("-")) {
            files << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (IsSwitch(arg, "p")) {
            // A later command replaces an earlier one, because m_nShellCommand is simply
            // overwritten.
            info.m_nShellCommand = CCommandLineInfo::FilePrint;
        } else if (IsSwitch(arg, "pt")) {
            info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
            // The file comes first, then printer, driver and port, as the shell's print-to verb gives them.
            auto file = next();
            // The order of the two calls matters, as each one consumes an argument. Both take the
            // word as it stands, even if it begins with a dash.
            auto printer = next();
            if (!file || !printer)
                return Invalid(QStringLiteral("„%1“ braucht eine Datei und einen Drucker.").arg(arg));
            // Goes into the common list, so a further file elsewhere on the line is caught by the
            // count at the end.
            files << *file;
            // In "/pt a.mrk Laser drv LPT1" the last two words become driver and port. An argument
            // starting with '-' stops this for both, so "/pt a.mrk Laser --pdf x" still sees the
            // option.
            info.m_strPrinterName = *printer;
            // Driver and port may follow; they mean nothing here but are taken so they are no file.
            for (QString* part : {&info.m_strDriverName, &info.m_strPortName})
                if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-')))
                    *part = arguments[++i];
        } else if (arg == QLatin1String("--pdf") || arg.startsWith(QLatin1String("--pdf="))) {
            // Both spellings are accepted; "--pdf=" has six characters, so "--pdf=out.pdf" yields
            // "out.pdf".
            info.m_nShellCommand = CCommandLineInfo::FilePrintPdf;
            if (arg.startsWith(QLatin1String("--pdf=")))
                info.m_strPdfPath = arg.mid(6);
            else if (auto out = next())
                info.m_strPdfPath = *out;
            // Catches "--pdf=" with nothing behind it as well as "--pdf" at the end of the line.
            if (info.m_strPdfPath.isEmpty())
                return Invalid(QStringLiteral("„--pdf“ braucht den Namen der PDF-Datei."));
        } else if (arg.startsWith(QLatin1Char('/')) && arg.size() > 1) {
            // On Linux a leading slash is a path, not a switch.
            files << arg;
        } else {
            // A single "/" also ends up here, as the path branch asks for more than one character.
            return Invalid(QStringLiteral("Unbekannte Option „%1“.").arg(arg));
        }
    }
    if (files.size() > 1)
        return Invalid(QStringLiteral("Es kann nur eine Datei angegeben werden."));
    if (!files.isEmpty())
        info.m_strFileName = files.first();
    // FileNew is the default, so a file without any command means open; the print commands keep
    // their kind.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew && !info.m_strFileName.isEmpty())
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
    // Help and version have returned long before, which leaves the print commands as those that
    // can lack a file here.
    if (info.m_nShellCommand != CCommandLineInfo::FileNew &&
        info.m_nShellCommand != CCommandLineInfo::FileOpen && info.m_strFileName.isEmpty())
        return Invalid(QStringLiteral("Zum Drucken muss eine Datei angegeben werden."));
    return info;
}

// The scoring commands describe themselves through ScoringHelp, placed between the options and the
// exit statuses.
QString CommandLineHelp() {
    return QStringLiteral(
               "Aufruf: markreckon [DATEI]\n"
               "  oder: markreckon /p DATEI\n"
               "  oder: markreckon /pt DATEI DRUCKER [TREIBER ANSCHLUSS]\n"
               "  oder: markreckon --pdf AUSGABE.pdf DATEI\n"
               "  oder: markreckon --evaluate|--set-solutions|--set-answers|--score ...\n"
               "Wertet Antwortbögen von Multiple-Choice-Prüfungen aus (IMPP-Prüfungen und Klausuren).\n"
               "\n"
               "Ohne DATEI beginnt ein neues, leeres Dokument; mit DATEI wird das MarkReckon-Dokument\n"
               "(*.mrk) geöffnet.\n"
               "\n"
               "  /p DATEI            druckt die Auswertung von DATEI auf dem Standarddrucker\n"
               "  /pt DATEI DRUCKER   druckt die Auswertung von DATEI auf DRUCKER\n"
               "  --pdf AUSGABE.pdf   schreibt die Auswertung von DATEI als PDF-Datei\n"
               "  --                  alles Folgende ist ein Dateiname\n"
               "  -h, --help          zeigt diese Hilfe an und beendet das Programm\n"
               "  -v, --version       zeigt die Versionsnummer an und beendet das Programm\n"
               "\n") +
           ScoringHelp() +
           QStringLiteral(
               "\n"
               "Beendigungsstatus: 0 bei Erfolg, 1 wenn eine Datei nicht gelesen oder geschrieben\n"
               "werden konnte, 2 bei falschen Argumenten.\n");
}

QString VersionText() {
    return QStringLiteral("MarkReckon " MARKRECKON_VERSION "\n");
}
