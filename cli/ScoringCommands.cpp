#include "cli/ScoringCommands.h"

#include "base/Console.h"
#include "base/NativeName.h"
#include "base/OutputFile.h"
#include "base/ProgramInfo.h"
#include "base/SaveLock.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "cli/GroupRun.h"
#include "cli/ProgressLine.h"
#include "cli/ScoreTable.h"
#include "cli/ScoringArgs.h"
#include "cli/StatsTable.h"
#include "core/Evaluate.h"
#include "core/MarkReckonDoc.h"
#include "core/SheetBytes.h"
#include "grademath/GradeMath.h"
#include "grademath/GroupStats.h"
#include "print/FaceLookup.h"
#include "readers/AnswerLetters.h"
#include "readers/ImportResource.h"
#include "readers/KeyReader.h"
#include "report/GroupReport.h"
#include "report/SheetPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>

namespace {
constexpr size_t kMaxKeyLetters = 255; // the length of the solutions field

void Write(FILE* stream, std::string_view bytes) {
    WriteStream(stream, bytes);
}

// Messages and the progress counter share stderr; a message first clears the counter's line.
class CConsole {
public:
    CConsole() = default;
    // Messages collected instead of written, for a caller that shows them itself.
    explicit CConsole(QStringList* pMessages) : m_pMessages(pMessages) {}
    void Error(const QString& text) {
        if (m_pMessages) {
            *m_pMessages << text;
            return;
        }
        ClearProgress();
        Write(stderr, (text + QLatin1Char('\n')).toStdString());
        std::fflush(stderr);
    }
    void ErrorAnsi(CWin1252View text) { Error(FromAnsi(text)); }

    void Progress(qsizetype nDone, qsizetype nTotal) {
        if (m_pMessages)
            return;
        Write(stderr, m_progress.Update(nDone, nTotal, CProgressLine::Clock::now()));
        std::fflush(stderr);
    }
    void ClearProgress() {
        Write(stderr, m_progress.Clear());
        std::fflush(stderr);
    }

private:
    QStringList* m_pMessages = nullptr;
    CProgressLine m_progress{IsTerminal(stderr), CProgressLine::Clock::now()};
};

// Where the table goes: standard output, or a file the user named, written as every output is
// (COutputFile: a finished file replaces the old one, a pipe or device is written into).
class CTableOutput {
public:
    explicit CTableOutput(CConsole& console) : m_console(console) {}
    bool Open(const QString& path, QString& why) {
        if (path.isEmpty())
            return true;
        m_strPath = path;
        m_file = std::make_unique<COutputFile>(path);
        if (!m_file->Open()) {
            why = Cannot(m_file->ErrorText());
            return false;
        }
        return true;
    }
    void Add(std::string_view bytes) {
        m_buffer += bytes;
        if (m_buffer.size() >= kFlushBytes)
            Flush();
    }
    // False with a reason when something did not arrive.
    bool Finish(QString& why) {
        Flush();
        if (m_file) {
            // A failed write is told again by Commit, which then leaves the old file as it was.
            if (!m_file->Commit()) {
                why = Cannot(m_file->ErrorText());
                return false;
            }
            return true;
        }
        if (std::fflush(stdout) != 0 || std::ferror(stdout) || m_bFailed) {
            why = QStringLiteral("Die Tabelle konnte nicht vollständig ausgegeben werden.");
            return false;
        }
        return true;
    }

private:
    static constexpr size_t kFlushBytes = 64 * 1024;
    QString Cannot(const QString& why) const {
        return QStringLiteral("Die CSV-Datei „%1“ kann nicht geschrieben werden.\n%2")
            .arg(QDir::toNativeSeparators(m_strPath), why);
    }
    void Flush() {
        if (m_buffer.empty())
            return;
        if (m_file) {
            m_file->Device()->write(m_buffer.data(), static_cast<qint64>(m_buffer.size()));
        } else {
            // Rows on the terminal that shows the counter start on a line of their own.
            if (m_bStdoutTerminal)
                m_console.ClearProgress();
            if (!WriteStream(stdout, m_buffer))
                m_bFailed = true;
        }
        m_buffer.clear();
    }
    CConsole& m_console;
    bool m_bStdoutTerminal = IsTerminal(stdout);
    std::unique_ptr<COutputFile> m_file;
    QString m_strPath;
    std::string m_buffer;
    bool m_bFailed = false;
};

CWin1252String CannotOpen(const QString& path) {
    return Sprintf(LoadString(IDS_CANNOT_OPEN, "Kann '%s' nicht öffnen."), {ToAnsi(path)});
}

bool IsSheetName(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("mrk"), Qt::CaseInsensitive) == 0;
}

// Opens a sheet to read from it; one that MarkReckon did not write is read all the same, and stderr
// says what the window says on opening it.
bool OpenSheetToRead(CMarkReckonDoc& doc, const QString& path, QString& why, CConsole& console) {
    if (!doc.OnOpenDocument(path, &why))
        return false;
    if (doc.GetForeignReason() != CMarkReckonDoc::foreignNone)
        console.Error(doc.ForeignFileText());
    return true;
}

// The answers of a sheet, or of an answer file read as F3 reads it, with what the file held. A file
// of another name is a sheet when it holds one exactly as this program writes it, so a sheet is
// never scored as a text.
struct AnswerReading {
    CWin1252String letters;
    size_t nFound = 0;   // answer letters where the file was read; above letters.size() when cut
    bool bSheet = false; // read from a sheet, whose answers are taken whole
    bool bOther = false; // the file held other bytes than answer letters
    bool bBinary = false;
};

// A sheet's answers as the form's field takes them.
AnswerReading SheetAnswers(CMarkReckonDoc& doc) {
    AnswerReading answers;
    TakeAsTheFormDoes(doc.m_data);
    answers.bSheet = true;
    answers.letters = std::move(doc.m_data.m_strAnswers);
    answers.nFound = answers.letters.size();
    return answers;
}

// bJudgeText: also note whether the file held other bytes or no text at all, which only a store of
// the answers asks; scoring thousands of files skips those passes.
std::optional<AnswerReading> ReadAnswers(const QString& path, QString& why, CConsole& console,
                                         bool bJudgeText = false) {
    AnswerReading answers;
    if (IsSheetName(path)) {
        CMarkReckonDoc doc;
        if (!OpenSheetToRead(doc, path, why, console))
            return std::nullopt;
        return SheetAnswers(doc);
    }
    std::optional<std::string> head = ReadAnswerFileHead(path);
    if (!head) {
        why = FromAnsi(CannotOpen(path));
        return std::nullopt;
    }
    // A head shorter than it could be is the whole file.
    const qint64 nSize =
        head->size() < kAnswerFileBytes ? static_cast<qint64>(head->size()) : NativeFileInfo(path).nSize;
    if (CouldBeOwnSheet(*head, nSize)) {
        CMarkReckonDoc doc;
        QString notASheet;
        if (doc.OnOpenDocument(path, &notASheet) && doc.GetForeignReason() == CMarkReckonDoc::foreignNone)
            return SheetAnswers(doc);
    }
    answers.letters = CollectAnswerLetters(*head);
    // Only a full field can have been cut.
    answers.nFound =
        answers.letters.size() < kMaxAnswers ? answers.letters.size() : CountAnswerLetters(*head);
    if (bJudgeText) {
        answers.bOther = HoldsOtherThanAnswers(*head);
        answers.bBinary = LooksBinary(*head);
    }
    return answers;
}

// Said for every answer file whose letters were cut to what the answers field holds.
void SayWhenCut(const QString& path, const AnswerReading& answers, CConsole& console) {
    if (answers.nFound > answers.letters.size())
        console.Error(QStringLiteral("Aus „%1“ wurden %2 Antworten gelesen; genommen werden die ersten %3.")
                          .arg(path)
                          .arg(answers.nFound)
                          .arg(answers.letters.size()));
}

// The key as "Lösungen importieren" reads it, at most the 255 letters the solutions field holds.
std::optional<CWin1252String> ReadKey(const CScoringArgs& args, CConsole& console) {
    KeyReading key = ReadKeyFile(args.m_astrFiles[0], LoadSearchScheme(), args.m_choices);
    if (!key.strError.empty()) {
        console.ErrorAnsi(key.strError);
        return std::nullopt;
    }
    if (!key.strForeign.isEmpty())
        console.Error(key.strForeign);
    // Every reader's cut is said: a text key stops at 255 by itself, a table or a sheet is cut here.
    if (key.letters.size() > kMaxKeyLetters || key.nFound > key.letters.size()) {
        key.letters.resize(std::min(key.letters.size(), kMaxKeyLetters));
        console.Error(QStringLiteral("Aus „%1“ wurden %2 Lösungen gelesen; genommen werden die ersten %3.")
                          .arg(args.m_astrFiles[0])
                          .arg(key.nFound)
                          .arg(key.letters.size()));
    }
    return std::move(key.letters);
}

// Opens the sheet, or starts a new one when there is no such file; a file that is not a sheet is
// refused so that it is never overwritten.
bool OpenOrNewSheet(CMarkReckonDoc& doc, const QString& path, CConsole& console) {
    const QFileInfo info(path);
    const CNativeFileInfo onDisk = NativeFileInfo(path);
    if (!onDisk.bExists && !onDisk.bSymLink) {
        // Only the extension tells the other commands, the window and the desktop that it is a sheet.
        if (!IsSheetName(path)) {
            console.Error(
                QStringLiteral("„%1“ gibt es noch nicht, und ein neuer Bogen braucht die Endung "
                               "„.mrk“; er wird nicht angelegt. Gib etwa „%2“ an.")
                    .arg(ShownPath(path), ShownPath(info.dir().filePath(
                                              info.completeBaseName().isEmpty()
                                                  ? info.fileName() + QStringLiteral(".mrk")
                                                  : info.completeBaseName() + QStringLiteral(".mrk")))));
            return false;
        }
        return doc.OnNewDocument() != FALSE;
    }
    QString why;
    if (!doc.OnOpenDocument(path, &why)) {
        console.Error(why);
        return false;
    }
    // Another program's file can still yield three strings; saving would replace it with them.
    if (doc.GetForeignReason() != CMarkReckonDoc::foreignNone) {
        console.Error(doc.ForeignFileText() +
                      QStringLiteral("\nSie wird nicht überschrieben. Gib einen anderen Bogen an."));
        return false;
    }
    return true;
}

bool SaveSheet(CMarkReckonDoc& doc, const QString& path, CConsole& console) {
    QString why;
    if (!doc.OnSaveDocument(path, &why)) {
        console.Error(why);
        return false;
    }
    return true;
}

int EvaluateCommand(const CScoringArgs& args, CConsole& console) {
    CMarkReckonDoc doc;
    QString why;
    if (!OpenSheetToRead(doc, args.m_astrFiles[0], why, console)) {
        console.Error(why);
        return 1;
    }
    TakeAsTheFormDoes(doc.m_data);
    const EvaluationResult result = Evaluate(doc.m_data.m_strAnswers, doc.m_data.m_strSolutions);
    // Line by line: a huge sheet's lines are made only as they are written.
    bool bWritten = true;
    for (size_t i = 0; i < result.astrLines.size(); ++i)
        bWritten = WriteStream(stdout, FromAnsi(result.astrLines[i]).toStdString() + '\n') && bWritten;
    if (!bWritten || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        console.Error(QStringLiteral("Die Auswertung konnte nicht vollständig ausgegeben werden."));
        return 1;
    }
    return 0;
}

// Opens SHEET (or starts a new one), sets one of its strings and saves it; the exit status. The
// sheet is locked from the read to the save, so that another writer's change is not lost.
int StoreInSheet(const QString& sheet, CWin1252String CData::*member, CWin1252String value,
                 CConsole& console) {
    CSaveLock lock(sheet);
    QString busy;
    if (!lock.Acquire(&busy)) {
        console.Error(busy);
        return 1;
    }
    CMarkReckonDoc doc;
    if (!OpenOrNewSheet(doc, sheet, console))
        return 1;
    doc.m_data.*member = std::move(value);
    return SaveSheet(doc, sheet, console) ? 0 : 1;
}

int SetSolutionsCommand(const CScoringArgs& args, CConsole& console) {
    std::optional<CWin1252String> key = ReadKey(args, console);
    if (!key)
        return 1;
    return StoreInSheet(args.m_astrFiles[1], &CData::m_strSolutions, std::move(*key), console);
}

// A file with no answer, or no text at all, is refused before the sheet is touched: stored, it would
// wipe the answers or fill them with noise. What else a file held is said with the count read.
int SetAnswersCommand(const CScoringArgs& args, CConsole& console) {
    QString why;
    const QString& path = args.m_astrFiles[0];
    std::optional<AnswerReading> answers = ReadAnswers(path, why, console, true);
    if (!answers) {
        console.Error(why);
        return 1;
    }
    if (answers->bBinary) {
        console.Error(
            QStringLiteral("„%1“ ist keine Textdatei mit Antworten: sie enthält Steuerzeichen, wie ein "
                           "PDF, ein Bild oder ein Programm.\nDer Bogen bleibt unverändert.")
                .arg(path));
        return 1;
    }
    if (answers->letters.empty()) {
        console.Error(
            QStringLiteral("In „%1“ steht keine Antwort (A–E oder *).\nDer Bogen bleibt unverändert.")
                .arg(path));
        return 1;
    }
    if (answers->nFound > answers->letters.size())
        SayWhenCut(path, *answers, console);
    else if (answers->bOther)
        console.Error(QStringLiteral("Aus „%1“ wurden %2 Antworten gelesen; alle anderen Zeichen der Datei "
                                     "wurden übersprungen.")
                          .arg(path)
                          .arg(answers->letters.size()));
    return StoreInSheet(args.m_astrFiles[1], &CData::m_strAnswers, std::move(answers->letters), console);
}

// A name as the file system compares it: on Windows "X.pdf" and "x.pdf" are one file.
QString NameKey(const QString& name) {
#ifdef _WIN32
    return name.toCaseFolded();
#else
    return name;
#endif
}

// The PDF names of one run: NAME.pdf after the answer file, NAME-2.pdf and so on when two answer
// files share a name; never the name of one of the inputs or of the table, which is written last
// and would replace the PDF.
class CPdfNames {
public:
    CPdfNames(const QString& dir, const QStringList& inputs, const QString& tablePath) : m_dir(dir) {
        for (const QString& input : inputs) {
            const QString canonical = NativeCanonicalPath(input);
            if (!canonical.isEmpty())
                m_inputs.insert(canonical);
        }
        if (!tablePath.isEmpty())
            m_strTable = QFileInfo(tablePath).absoluteFilePath();
    }
    QString Next(const QString& answerFile) {
        const QFileInfo info(answerFile);
        QString base = info.completeBaseName();
        if (base.isEmpty())
            base = info.fileName();
        for (int n = 1;; ++n) {
            const QString name =
                n == 1 ? base + QStringLiteral(".pdf") : QStringLiteral("%1-%2.pdf").arg(base).arg(n);
            const QString path = m_dir.filePath(name);
            if (m_used.contains(NameKey(name)) || m_inputs.contains(NativeCanonicalPath(path)) ||
                IsTable(path))
                continue;
            m_used.insert(NameKey(name));
            return path;
        }
    }

private:
    // The table need not exist yet: its folder is compared resolved, its name as given.
    bool IsTable(const QString& path) const {
        if (m_strTable.isEmpty())
            return false;
        const QFileInfo a(path), b(m_strTable);
        return NameKey(a.fileName()) == NameKey(b.fileName()) &&
               NativeCanonicalPath(a.absolutePath()) == NativeCanonicalPath(b.absolutePath());
    }

    QDir m_dir;
    QSet<QString> m_used;
    QSet<QString> m_inputs;
    QString m_strTable;
};

// A whole file written at once as every output is: the old one stays until the new one is complete.
bool WriteWholeFile(const QString& path, std::string_view bytes, const QString& what, CConsole& console) {
    COutputFile file(path);
    if (file.Open()) {
        file.Device()->write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (file.Commit())
            return true;
    }
    console.Error(QStringLiteral("%1 „%2“ kann nicht geschrieben werden.\n%3")
                      .arg(what, QDir::toNativeSeparators(path), file.ErrorText()));
    return false;
}

// The files the run writes, each with its option; none may be one that is read or another output.
struct OutputName {
    const char* option;
    QString path;
};

bool OutputsAreFree(const CScoringArgs& args, CConsole& console) {
    const OutputName outputs[] = {{"--csv", args.m_strCsvPath},
                                  {"--stats", args.m_strStatsPath},
                                  {"--consensus-key", args.m_strConsensusPath},
                                  {"--stats-pdf", args.m_strStatsPdfPath}};
    // Only an output that exists can be an input; it is looked for among the inputs in one pass.
    struct Existing {
        const OutputName* out;
        QString canonical;
        QString name;
    };
    std::vector<Existing> existing;
    for (size_t i = 0; i < std::size(outputs); ++i) {
        const OutputName& out = outputs[i];
        if (out.path.isEmpty())
            continue;
        const QString absolute = QFileInfo(out.path).absoluteFilePath();
        for (size_t j = 0; j < i; ++j)
            if (!outputs[j].path.isEmpty() &&
                NameKey(QFileInfo(outputs[j].path).absoluteFilePath()) == NameKey(absolute)) {
                console.Error(
                    QStringLiteral("„%1“ und „%2“ nennen dieselbe Datei „%3“; eine würde die "
                                   "andere ersetzen.")
                        .arg(QLatin1String(outputs[j].option), QLatin1String(out.option), out.path));
                return false;
            }
        if (NativeFileInfo(out.path).bExists) {
            const QString canonical = NativeCanonicalPath(out.path);
            if (!canonical.isEmpty())
                existing.push_back({&out, canonical, QFileInfo(canonical).fileName()});
        }
    }
    if (existing.empty())
        return true;
    for (const QString& input : args.m_astrFiles) {
        // Resolving every input's path costs a look-up per folder; only an input of an output's name,
        // or a link, can resolve to an output.
        const QString name = QFileInfo(input).fileName();
        const bool bNamed = std::any_of(existing.begin(), existing.end(),
                                        [&](const Existing& e) { return NameKey(e.name) == NameKey(name); });
        if (!bNamed && !NativeIsSymLink(input))
            continue;
        const QString canonical = NativeCanonicalPath(input);
        for (const Existing& e : existing)
            if (canonical == e.canonical) {
                console.Error(QStringLiteral("„%1 %2“ ist eine der Dateien, die gelesen werden; sie "
                                             "würde überschrieben.")
                                  .arg(QLatin1String(e.out->option), e.out->path));
                return false;
            }
    }
    return true;
}

// What the group's outputs say besides their files: questions without a discrimination, a key
// letter that no majority chose.
void SayWhatTheStatsLack(const CGroupStats& stats, CConsole& console) {
    if (stats.Files() == 1) {
        console.Error(QStringLiteral("Nur eine Datei: Standardabweichung und Trennschärfe lassen sich nicht "
                                     "berechnen."));
        return;
    }
    if (stats.Files() > 1 && stats.Lowest() == stats.Highest() && stats.ScoredQuestions() > 0)
        console.Error(QStringLiteral("Alle %1 Dateien haben dieselbe Punktzahl (%2): die Trennschärfe lässt "
                                     "sich für keine Frage berechnen.")
                          .arg(stats.Files())
                          .arg(*stats.Lowest()));
}

bool WriteConsensusKey(const CGroupStats& stats, const QString& path, CConsole& console) {
    std::vector<size_t> unclear;
    const std::string key = ConsensusKey(stats, unclear);
    if (!unclear.empty()) {
        QStringList numbers;
        for (size_t q : unclear)
            numbers << QString::number(q);
        console.Error(QStringLiteral("Ohne klare Mehrheit (mehr als die Hälfte der Dateien für eine "
                                     "Antwort A–E), im Schlüssel „*“: Frage %1.")
                          .arg(numbers.join(QStringLiteral(", "))));
    }
    return WriteWholeFile(path, key, QStringLiteral("Der Schlüssel"), console);
}

int ScoreCommand(const CScoringArgs& args, CConsole& console) {
    const QStringList answerFiles = args.m_astrFiles.mid(1);
    // No output may take the place of a file that is being read, or of another output.
    if (!OutputsAreFree(args, console))
        return 1;
    std::optional<CWin1252String> key = ReadKey(args, console);
    if (!key)
        return 1;

    std::optional<CPdfNames> pdfNames;
    if (!args.m_strPdfDir.isEmpty()) {
        if (const FileCause cause = MakeFolders(args.m_strPdfDir); cause != FileCause::None) {
            console.Error(
                QStringLiteral("Der Ordner „%1“ für die PDF-Dateien kann nicht angelegt werden.\n%2")
                    .arg(QDir::toNativeSeparators(args.m_strPdfDir), FileCauseText(cause)));
            return 1;
        }
        pdfNames.emplace(args.m_strPdfDir, args.m_astrFiles, args.m_strCsvPath);
    }

    CTableOutput table(console);
    QString why;
    if (!table.Open(args.m_strCsvPath, why)) {
        console.Error(why);
        return 1;
    }
    const bool bGroup = args.m_bExtraColumns || !args.m_strStatsPath.isEmpty() ||
                        !args.m_strConsensusPath.isEmpty() || !args.m_strStatsPdfPath.isEmpty();
    std::optional<CGroupStats> stats;
    if (bGroup)
        stats.emplace(*key);
    // The rank needs every score, so with the extra columns the rows wait for the last file: one
    // line each, not the files' answers.
    struct WaitingRow {
        std::string strRow;
        int nScored, nCorrect, nEmpty;
    };
    std::vector<WaitingRow> waiting;
    table.Add(args.m_bExtraColumns ? CsvHeader().insert(CsvHeader().size() - 2, CsvHeaderExtraColumns())
                                   : CsvHeader());
    int status = 0;
    qsizetype done = 0;
    for (const QString& file : answerFiles) {
        QString cannot;
        std::optional<AnswerReading> answers = ReadAnswers(file, cannot, console);
        if (!answers) {
            console.Error(cannot);
            status = 1;
        } else {
            SayWhenCut(file, *answers, console);
            const EvaluationResult result = Evaluate(answers->letters, *key);
            if (stats)
                stats->Add(answers->letters);
            std::string row =
                CsvRow(file.toStdString(), ScoreRow(answers->letters, result, args.m_nPassLimit));
            if (args.m_bExtraColumns) {
                row.resize(row.size() - 2);
                waiting.push_back(
                    {std::move(row), result.nScored, result.nCorrect, EmptyScored(answers->letters, *key)});
            } else {
                table.Add(row);
            }
            if (pdfNames) {
                ReportInput sheet;
                sheet.astrEvaluation = result.astrLines;
                sheet.strTitle = ToAnsi(QFileInfo(file).fileName());
                PrintOutcome outcome =
                    PrintSheetToPdf(sheet, pdfNames->Next(file), QFileInfo(file).fileName(), file);
                if (!outcome.bOk) {
                    console.Error(outcome.strError);
                    status = 1;
                }
            }
        }
        console.Progress(++done, answerFiles.size());
    }
    console.ClearProgress();
    for (WaitingRow& row : waiting) {
        row.strRow += CsvExtraFields(row.nScored, row.nCorrect, row.nEmpty, *stats);
        row.strRow += "\r\n";
        table.Add(row.strRow);
        std::string().swap(row.strRow);
    }
    if (stats) {
        const int nLimit =
            args.m_nPassLimit ? *args.m_nPassLimit : GradeCalcPassLimit60(stats->ScoredQuestions());
        if (!args.m_strStatsPath.isEmpty() || !args.m_strStatsPdfPath.isEmpty())
            SayWhatTheStatsLack(*stats, console);
        if (!args.m_strStatsPath.isEmpty() && !WriteWholeFile(args.m_strStatsPath, StatsCsv(*stats, nLimit),
                                                              QStringLiteral("Die CSV-Datei"), console))
            status = 1;
        if (!args.m_strConsensusPath.isEmpty() &&
            !WriteConsensusKey(*stats, args.m_strConsensusPath, console))
            status = 1;
        if (!args.m_strStatsPdfPath.isEmpty()) {
            GroupReportInput report;
            report.strTitle = QFileInfo(args.m_astrFiles[0]).fileName();
            report.nPassLimit = nLimit;
            report.nMarkPercent = args.m_nMarkBelow;
            PrintOutcome outcome = PrintGroupReportToPdf(*stats, report, args.m_strStatsPdfPath);
            if (!outcome.bOk) {
                console.Error(outcome.strError);
                status = 1;
            }
        }
    }
    if (!table.Finish(why)) {
        console.Error(why);
        return 1;
    }
    return status;
}

} // namespace

QStringList AddAnswerFiles(CGroupStats& stats, const QStringList& files) {
    QStringList messages;
    CConsole console(&messages);
    for (const QString& file : files) {
        QString cannot;
        if (std::optional<AnswerReading> answers = ReadAnswers(file, cannot, console)) {
            SayWhenCut(file, *answers, console);
            stats.Add(answers->letters);
        } else {
            messages << cannot;
        }
    }
    return messages;
}

namespace {
void PrintArgumentError(const QString& why) {
    Write(stderr, (QStringLiteral("markreckon: ") + why +
                   QStringLiteral("\nWeitere Informationen mit „markreckon --help“.\n"))
                      .toStdString());
}
} // namespace

namespace {
int RunCommand(const CScoringArgs& args, CConsole& console) {
    switch (args.m_nCommand) {
    case CScoringArgs::EvaluateSheet:
        return EvaluateCommand(args, console);
    case CScoringArgs::SetSolutions:
        return SetSolutionsCommand(args, console);
    case CScoringArgs::SetAnswers:
        return SetAnswersCommand(args, console);
    case CScoringArgs::Score:
        return ScoreCommand(args, console);
    case CScoringArgs::None:
        break;
    }
    return 2;
}
} // namespace

QString OutOfMemoryText() {
    return QStringLiteral("markreckon: Der Arbeitsspeicher reicht dafür nicht aus. Die Arbeit wurde "
                          "abgebrochen; keine Datei wurde verändert.");
}

int RunScoringCommand(const CScoringArgs& args) {
    CConsole console;
    try {
        return RunCommand(args, console);
    } catch (const std::bad_alloc&) {
        // Unwound to here, every output not yet committed is discarded: no file is half written.
        console.Error(OutOfMemoryText());
        return 1;
    }
}

int RunScoringCommand(int& argc, char** argv, const QStringList& arguments, void (*prepareProcess)()) {
    const CScoringArgs args = ParseScoringArgs(arguments);
    if (!args.IsValid()) {
        PrintArgumentError(args.m_strError);
        return 2;
    }
    // Only PDF output needs fonts, and the GUI application object only where Qt's font database
    // finds them; never a display.
    const bool bPdf = !args.m_strPdfDir.isEmpty() || !args.m_strStatsPdfPath.isEmpty();
    if (bPdf && PdfFacesNeedGuiApplication()) {
#ifdef _WIN32
        // Windows' own platform needs no display server and has the system's fonts; offscreen has
        // none there.
        qputenv("QT_QPA_PLATFORM", "windows");
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    }
    const std::unique_ptr<QCoreApplication> app =
        bPdf ? MakePdfApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setOrganizationName(GetProgramInfo().strCompany);
    QCoreApplication::setApplicationName(FromAnsi(ProgramTitle()));
    if (prepareProcess)
        prepareProcess();
    return RunScoringCommand(args);
}
