/*
 * Turns the program's arguments into one CCommandLineInfo: a command, at most one file and the
 * names that go with printing. SplitQtOptionValues and WithoutQtOptions work on the list before it
 * is parsed, the first cutting "-style=NAME" in two, the second dropping what belongs to Qt.
 * ParseCommandLine then looks for help or version, walks the rest once and lets WithFile check the
 * outcome. All of these stop interpreting at "--", so what follows it stays a file name. Errors
 * travel as text and end in an Invalid result.
 */
#include "start/CommandLine.h"

#include "cli/ScoringArgs.h"

#include <optional>

namespace {
// The whole rest after one '/' or '-' must match, in any case: "/P" and "-p" are "p", while "/pt"
// and "--p" are not.
bool IsSwitch(const QString& arg, const char* name) {
    return arg.size() > 1 && (arg[0] == QLatin1Char('/') || arg[0] == QLatin1Char('-')) &&
           arg.mid(1).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Starts from a fresh object, so nothing gathered before the error reaches the caller.
CCommandLineInfo Invalid(const QString& why) {
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::Invalid;
    info.m_strError = why;
    return info;
}
} // namespace

namespace {
// Qt's own options: those that take a value ("-style NAME" or "-style=NAME") and the flags.
const QStringList& QtOptionsWithValue() {
    // Stored without dashes because OptionName strips them before the lookup, which is
    // case-sensitive.
    static const QStringList names = {QStringLiteral("platform"),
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
    return names;
}

// "platform" for "-platform" and "--platform", else empty.
QString OptionName(const QString& arg) {
    // The double dash is tested first; otherwise "--platform" would come out as "-platform" and
    // miss the table. A bare "-" or "--" gives an empty name, which callers take as no option.
    return arg.startsWith(QLatin1String("--")) ? arg.mid(2)
           : arg.startsWith(QLatin1Char('-'))  ? arg.mid(1)
                                               : QString();
}
} // namespace

QStringList WithoutQtOptions(const QStringList& arguments) {
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                      QStringLiteral("sync"),    QStringLiteral("testability")};
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--")) {
            // The "--" itself is copied too, since ParseCommandLine needs it to read the rest as
            // files.
            out << arguments.mid(i);
            break;
        }
        const QString name = OptionName(arg);
        // The next argument is the value whatever it looks like, so both are skipped. A trailing
        // "-style" has no value and stays in the list, where ParseCommandLine reports it as
        // unknown.
        if (!name.isEmpty() && QtOptionsWithValue().contains(name) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        // section() returns the whole name when there is no '=', so the second test is needed to
        // keep that trailing "-style" from being dropped here.
        if (!name.isEmpty() && QtOptionsWithValue().contains(name.section(QLatin1Char('='), 0, 0)) &&
            name.contains(QLatin1Char('=')))
            continue;
        if (!name.isEmpty() && (flags.contains(name) || name.startsWith(QLatin1String("qmljsdebugger="))))
            continue;
        out << arg;
    }
    return out;
}

// Works on the raw argv, where entry 0 is the program name: it is copied whole and cannot end the
// options. A null entry becomes an empty string, so the result has no fewer entries than argc.
std::vector<std::string> SplitQtOptionValues(int argc, char** argv) {
    std::vector<std::string> out;
    bool optionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        const size_t eq = arg.find('=');
        // Without '=' eq is npos and substr gives the whole argument. The conversion serves the
        // lookup only; the bytes passed on are the original ones.
        const QString name = OptionName(QString::fromLocal8Bit(arg.substr(0, eq)));
        if (i > 0 && !optionsEnded && eq != std::string::npos && QtOptionsWithValue().contains(name)) {
            out.push_back(arg.substr(0, eq));
            // Only the first '=' splits: "-stylesheet=a=b" becomes "-stylesheet" and "a=b", and
            // "-style=" yields an empty second entry.
            out.push_back(arg.substr(eq + 1));
        } else {
            out.push_back(arg);
        }
        optionsEnded = optionsEnded || (i > 0 && arg == "--");
    }
    return out;
}

// Same splitting for a list that is already QString. Here the first entry is treated like the
// others, so the program name should not be in it.
QStringList SplitQtOptionValues(const QStringList& arguments) {
    QStringList out;
    bool optionsEnded = false;
    for (const QString& arg : arguments) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (!optionsEnded && eq >= 0 && QtOptionsWithValue().contains(OptionName(arg.left(eq))))
            out << arg.left(eq) << arg.mid(eq + 1);
        else
            out << arg;
        optionsEnded = optionsEnded || arg == QLatin1String("--");
    }
    return out;
}

namespace {
// Help and version win wherever they stand before "--", so they work whatever else is wrong.
std::optional<CCommandLineInfo> HelpOrVersion(const QStringList& arguments) {
    // Values are not told apart from options here, so "--pdf -h" shows the help. The first match
    // decides between help and version.
    for (const QString& arg : arguments) {
        if (arg == QLatin1String("--"))
            break;
        CCommandLineInfo info;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("-?") ||
            arg == QLatin1String("/?")) {
            info.m_nShellCommand = CCommandLineInfo::ShowHelp;
            return info;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            info.m_nShellCommand = CCommandLineInfo::ShowVersion;
            return info;
        }
    }
    return std::nullopt;
}

// A lone "-" counts as an ordinary argument, while "--" and a lone "/" count as options.
bool IsOption(const QString& arg) {
    return !arg.isEmpty() && (arg[0] == QLatin1Char('-') || arg[0] == QLatin1Char('/')) &&
           arg != QLatin1String("-");
}

// "/pt FILE PRINTER [DRIVER PORT]": the file comes first, then printer, driver and port, as the
// shell's print-to verb gives them. An empty result is no error.
QString TakePrintTo(const QStringList& arguments, qsizetype& i, CCommandLineInfo& info, QStringList& files) {
    const QString& arg = arguments[i];
    info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    // Two more arguments must follow: with "/pt a.mrk" the size is 2 and 0 + 2 >= 2 fails it.
    if (i + 2 >= arguments.size()) {
        i = arguments.size();
        return QStringLiteral("„%1“ braucht eine Datei und einen Drucker.").arg(arg);
    }
    // File and printer are taken unchecked, so either may begin with a dash. The file joins the
    // common list, which lets WithFile notice a second one.
    files << arguments[++i];
    info.m_strPrinterName = arguments[++i];
    // Driver and port may follow; they mean nothing here but are taken so they are no file.
    for (QString* part : {&info.m_strDriverName, &info.m_strPortName})
        if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-')))
            *part = arguments[++i];
    return {};
}

// "--pdf OUT" or "--pdf=OUT".
QString TakePdf(const QStringList& arguments, qsizetype& i, CCommandLineInfo& info) {
    const QString& arg = arguments[i];
    info.m_nShellCommand = CCommandLineInfo::FilePrintPdf;
    if (arg.startsWith(QLatin1String("--pdf=")))
        info.m_strPdfPath = arg.mid(6);
    else if (i + 1 < arguments.size())
        info.m_strPdfPath = arguments[++i];
    // "--pdf=" with nothing behind it ends here as well. A value of "-" passes, being the name for
    // standard output.
    if (info.m_strPdfPath.isEmpty())
        return QStringLiteral("„--pdf“ braucht den Namen der PDF-Datei.");
    return {};
}

// The one file there may be, and the command it makes.
CCommandLineInfo WithFile(CCommandLineInfo info, const QStringList& files) {
    // Counted only after the whole list is read, because the file may stand before or after its
    // switch.
    if (files.size() > 1)
        return Invalid(QStringLiteral("Es kann nur eine Datei angegeben werden."));
    if (!files.isEmpty())
        info.m_strFileName = files.first();
    // FileNew at this point means that no switch chose a command; a file name alone turns it into
    // FileOpen.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew && !info.m_strFileName.isEmpty())
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
    // What remains are the print commands, which need a file: "/p" alone fails. An empty argument
    // counts as no name.
    if (info.m_nShellCommand != CCommandLineInfo::FileNew &&
        info.m_nShellCommand != CCommandLineInfo::FileOpen && info.m_strFileName.isEmpty())
        return Invalid(QStringLiteral("Zum Drucken muss eine Datei angegeben werden."));
    return info;
}
} // namespace

// Expects the arguments without the program name, which would otherwise count as a file. If
// several print switches are given, the last one sets the command.
CCommandLineInfo ParseCommandLine(const QStringList& arguments) {
    if (std::optional<CCommandLineInfo> shown = HelpOrVersion(arguments))
        return *shown;
    CCommandLineInfo info;
    QStringList files;
    bool optionsEnded = false;
    // The Take functions move i to the last argument they used, and the loop's own step goes on
    // from there.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        QString error;
        // The order of these tests matters: after "--" even a second "--" is a file, and "/p" and
        // "/pt" must be tried before the branch that takes "/home/a.mrk" as a path.
        if (optionsEnded || !IsOption(arg))
            files << arg;
        else if (arg == QLatin1String("--"))
            optionsEnded = true;
        else if (IsSwitch(arg, "p"))
            info.m_nShellCommand = CCommandLineInfo::FilePrint;
        else if (IsSwitch(arg, "pt"))
            error = TakePrintTo(arguments, i, info, files);
        else if (arg == QLatin1String("--pdf") || arg.startsWith(QLatin1String("--pdf=")))
            error = TakePdf(arguments, i, info);
        else if (arg.startsWith(QLatin1Char('/')) && arg.size() > 1)
            files << arg; // on Linux a leading slash is a path, not a switch
        else
            error = QStringLiteral("Unbekannte Option „%1“.").arg(arg);
        if (!error.isEmpty())
            return Invalid(error);
    }
    return WithFile(std::move(info), files);
}

// The scoring commands named here are not known to ParseCommandLine, which would answer
// "--evaluate" with the unknown option error. Their details come from ScoringHelp, placed between
// the options and the exit codes.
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
               "  --pdf AUSGABE.pdf   schreibt die Auswertung von DATEI als PDF-Datei („-“: auf die\n"
               "                      Standardausgabe)\n"
               "  --                  alles Folgende ist ein Dateiname\n"
               "  -h, --help          zeigt diese Hilfe an und beendet das Programm\n"
               "  -v, --version       zeigt die Versionsnummer an und beendet das Programm\n"
               "\n") +
           ScoringHelp() +
           QStringLiteral(
               "\n"
               "Beendigungsstatus: 0 bei Erfolg, 1 wenn eine Datei nicht gelesen oder geschrieben\n"
               "werden konnte oder die Arbeit abgelehnt wird (etwa eine Ausgabe auf die Eingabe\n"
               "selbst, ein Drucker, der keine Aufträge annimmt), 2 bei falschen Argumenten.\n");
}

QString VersionText() {
    // MARKRECKON_VERSION must be a string literal, as it is joined with its neighbours at compile
    // time.
    return QStringLiteral("MarkReckon " MARKRECKON_VERSION "\n");
}
