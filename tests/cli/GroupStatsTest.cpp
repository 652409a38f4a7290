// The group's statistics of the real binary against an independent reckoning of the same files
// (tests/support/group_stats.py, straight from the definitions), and what it says where a figure
// cannot be computed.
#include "support/Files.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {
QString Source(const QString& relative) {
    return QDir(QStringLiteral(MARKRECKON_SOURCE_DIR)).filePath(relative);
}

struct Cohort {
    const char* name;
    std::string key;
    std::vector<std::string> answers; // written as text files f00.txt, f01.txt, …
    bool bSheets = false;             // as sheets f00.mrk, …, whose answers may hold spaces and more
};

// People who know a share of the questions and guess the rest; seeded, so every run is the same.
Cohort Generated(const char* name, const std::string& key, int nPeople, unsigned seed) {
    Cohort c{name, key, {}};
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int p = 0; p < nPeople; ++p) {
        const double skill = unit(random);
        std::string a;
        for (char k : key)
            a += k != '*' && unit(random) < 0.15 + 0.8 * skill ? k : "ABCDE"[random() % 5];
        if (p % 9 == 4)
            a.resize(random() % key.size()); // stopped early
        if (p % 13 == 6)
            a += "EDCBA"; // past the key
        c.answers.push_back(a);
    }
    c.answers.push_back(""); // an empty file
    return c;
}

const std::string kKey40 = "ABCDEABCDE*BCDEABCDEABC*EABCDEABCDEABCDE";

std::vector<Cohort> Cohorts() {
    return {
        Generated("Cohort", kKey40, 60, 25),
        {"Small", "AB*CD", {"AB", "ABECD", "CB*CD", "", "ABECDABE"}},
        {"SingleFile", "ABCDE", {"ABCAA"}},
        {"AllEqual", "ABC*E", {"ABCDD", "ABCDD", "ABCDD"}},
        {"AllRightButOne", "ABCDE", {"ABCDE", "ABCDE", "ABCDA", "ABCDE"}},
        // Spaces are empty answers, other characters (a digit, an x) other ones; lower case counts upper.
        {"Sheets", "ABCDE*", {"AB DE", "abcde ", "A1xDE*", "", "  C", "ABCDEABCDE"}, true},
    };
}

class GroupStats : public ::testing::TestWithParam<Cohort> {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    QStringList WriteCohort(const Cohort& c) {
        WriteAll(Path("key.txt"), QByteArray::fromStdString(c.key + "\n"));
        QStringList files;
        for (size_t i = 0; i < c.answers.size(); ++i) {
            const QString name =
                QStringLiteral("f%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(c.bSheets ? "mrk" : "txt");
            QByteArray bytes = QByteArray::fromStdString(c.answers[i]);
            if (c.bSheets) // answers, no solutions, no comment
                bytes = static_cast<char>(bytes.size()) + bytes + QByteArray(2, '\0');
            WriteAll(Path(name), bytes);
            files << name;
        }
        return files;
    }

    ProgramRun Cli(const QStringList& args) {
        QProcessEnvironment env = OffscreenEnvironment(Path("home"));
        // Under a German locale every share still has its point (test.sh makes the locale).
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        return RunProgram(QStringLiteral(MARKRECKON_BINARY), args, RunSetup().Env(env).WorkDir(dir.path()));
    }

    void Reckon(const QStringList& files) {
        QDir().mkpath(Path("expected"));
        const ProgramRun run =
            RunProgram(QStringLiteral("python3"),
                       QStringList{Source(QStringLiteral("tests/support/group_stats.py")), Path("key.txt"),
                                   QStringLiteral("60"), Path("expected")} +
                           files,
                       RunSetup().WorkDir(dir.path()).TimeoutMs(60000));
        ASSERT_TRUE(run.finished && run.exitCode == 0) << run.err.toStdString();
    }
};

// Cell by cell; numbers to the last place written, the rest exactly.
void ExpectSameTable(const QByteArray& actual, const QByteArray& expected) {
    const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
    ASSERT_EQ(a.size(), e.size()) << actual.toStdString();
    for (qsizetype r = 0; r < a.size(); ++r) {
        const QList<QByteArray> ac = a[r].split(','), ec = e[r].split(',');
        ASSERT_EQ(ac.size(), ec.size()) << "row " << r << ": " << a[r].toStdString();
        for (qsizetype c = 0; c < ac.size(); ++c) {
            bool okA = false, okE = false;
            const double va = ac[c].trimmed().toDouble(&okA), ve = ec[c].trimmed().toDouble(&okE);
            if (okA && okE && ac[c].contains('.'))
                EXPECT_NEAR(va, ve, 0.00011) << "row " << r << " column " << c;
            else
                EXPECT_EQ(ac[c].toStdString(), ec[c].toStdString()) << "row " << r << " column " << c;
        }
    }
}

TEST_P(GroupStats, EqualsAnIndependentReckoning) {
    const Cohort& c = GetParam();
    const QStringList files = WriteCohort(c);
    const ProgramRun run =
        Cli(QStringList{"--score", "key.txt"} + files +
            QStringList{"--stats", "s.csv", "--consensus-key", "k.txt", "--extra-columns"});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    Reckon(files);
    ExpectSameTable(ReadAll(Path("s.csv")), ReadAll(Path("expected/stats.csv")));
    EXPECT_EQ(ReadAll(Path("k.txt")), ReadAll(Path("expected/consensus.txt")));

    // The optional columns: Falsch, Leer, Perzentil after today's seven.
    QList<QByteArray> rows = run.out.split('\n');
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.takeFirst(),
              "Datei,Antworten,Fragen,Gewertet,Richtig,Prozent,Note,Falsch,Leer,Perzentil\r");
    QByteArray extra;
    for (const QByteArray& row : rows) {
        if (row.isEmpty())
            continue;
        const QList<QByteArray> cells = row.split(',');
        ASSERT_EQ(cells.size(), 10) << row.toStdString();
        extra += cells[0] + ',' + cells[7] + ',' + cells[8] + ',' + cells[9] + '\n';
    }
    ExpectSameTable(extra, ReadAll(Path("expected/extra.csv")).replace("\r\n", "\n"));

    // Without the new options the table is today's, byte for byte.
    const ProgramRun plain = Cli(QStringList{"--score", "key.txt"} + files);
    ASSERT_EQ(plain.exitCode, 0);
    QByteArray cut;
    for (const QByteArray& row : run.out.split('\n'))
        if (!row.isEmpty())
            cut += row.left(row.size() - 1).split(',').mid(0, 7).join(',') + "\r\n";
    EXPECT_EQ(plain.out, cut);
}

INSTANTIATE_TEST_SUITE_P(Cohorts, GroupStats, ::testing::ValuesIn(Cohorts()),
                         [](const auto& test) { return std::string(test.param.name); });

class GroupOutputs : public GroupStats {};

// The group report as PDF: the scores on page 1, 90 questions a page after it, read back as text.
TEST_F(GroupOutputs, ReportReadsBackFromThePdf) {
    const Cohort c = Generated("", kKey40 + kKey40 + kKey40, 30, 3); // 120 questions: pages 2 and 3
    const QStringList files = WriteCohort(c);
    const ProgramRun run = Cli(QStringList{"--score", "key.txt"} + files +
                               QStringList{"--stats-pdf", "g.pdf", "--mark-below", "70"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const ToolRun info = Tool(QStringLiteral("pdfinfo"), {Path("g.pdf")});
    ASSERT_TRUE(info.bOk);
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.out.toStdString();
    const QString text = PdfText(Path("g.pdf"));
    for (const char* want : {"Gruppenauswertung mit der Lösung 'key.txt': 31 Dateien, 114 gewertete Fragen",
                             "Verteilung der Punkte", "Bestehensgrenze 69", "Anteil richtig je Frage",
                             "<< unter 70 %)", "11 *", "120 E", "Seite 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// The sample key and answers that come with the program, with the answers given twice more.
TEST_F(GroupOutputs, SamplesEqualAnIndependentReckoning) {
    const QByteArray answers = ReadAll(Source(QStringLiteral("examples/antworten.txt")));
    ASSERT_FALSE(answers.isEmpty());
    WriteAll(Path("key.txt"), ReadAll(Source(QStringLiteral("examples/loesungen.txt"))));
    WriteAll(Path("a.txt"), answers);
    WriteAll(Path("b.txt"), answers.left(answers.size() / 2));
    WriteAll(Path("c.txt"), QByteArray(answers).replace('A', 'B'));
    const QStringList files{"a.txt", "b.txt", "c.txt"};
    const ProgramRun run = Cli(QStringList{"--score", "key.txt"} + files + QStringList{"--stats", "s.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    Reckon(files);
    ExpectSameTable(ReadAll(Path("s.csv")), ReadAll(Path("expected/stats.csv")));
}

// Where a figure cannot be computed the cell stays empty and stderr says why; no division by zero.
TEST_F(GroupOutputs, SaysWhatCannotBeComputed) {
    struct Case {
        std::vector<std::string> answers;
        const char* said;
    };
    const Case cases[] = {
        {{"ABCAA"}, "Nur eine Datei: Standardabweichung und Trennschärfe lassen sich nicht berechnen."},
        {{"ABCDD", "ABCDD", "ABCDD"},
         "Alle 3 Dateien haben dieselbe Punktzahl (4): die Trennschärfe lässt sich "
         "für keine Frage berechnen."},
    };
    for (const Case& c : cases) {
        const QStringList files = WriteCohort({"", "ABCDE", c.answers});
        const ProgramRun run =
            Cli(QStringList{"--score", "key.txt"} + files + QStringList{"--stats", "s.csv"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.Err().contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        const QByteArray table = ReadAll(Path("s.csv"));
        EXPECT_TRUE(table.contains("\r\n1,A,") && table.contains(",,A,")) << table.toStdString();
        EXPECT_TRUE(table.contains("Ohne Trennschärfe,5\r\n")) << table.toStdString();
    }
    const QStringList files = WriteCohort({"", "ABCDE", {"ABCAA"}});
    EXPECT_TRUE(Cli(QStringList{"--score", "key.txt"} + files + QStringList{"--stats", "s.csv"}).err.size() >
                0);
    EXPECT_TRUE(ReadAll(Path("s.csv")).contains("Standardabweichung,\r\n"));
}

// A cohort that mostly answered the key gives the key back, and --set-solutions reads it as a key;
// a question without a majority is named.
TEST_F(GroupOutputs, ConsensusOfACohortThatKnewTheKeyIsTheKey) {
    Cohort c{"", kKey40, {}};
    std::mt19937 random(7);
    for (int p = 0; p < 40; ++p) {
        std::string a;
        for (char k : kKey40)
            a += k != '*' && random() % 100 < 75 ? k : "ABCDE"[random() % 5];
        c.answers.push_back(a);
    }
    const QStringList files = WriteCohort(c);
    const ProgramRun run =
        Cli(QStringList{"--score", "key.txt"} + files + QStringList{"--consensus-key", "k.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ReadAll(Path("k.txt")), QByteArray::fromStdString(kKey40 + "\n"));
    EXPECT_TRUE(run.Err().contains(QString::fromUtf8("im Schlüssel „*“: Frage 11, 24.")))
        << run.err.toStdString();

    ASSERT_EQ(Cli({"--set-solutions", "k.txt", "x.mrk"}).exitCode, 0);
    const ProgramRun fromSheet = Cli(QStringList{"--score", "x.mrk"} + files);
    EXPECT_EQ(fromSheet.out, run.out);
}

// Every output is refused before anything is read when it would replace an input or another output,
// and one that cannot be written costs none of the others.
TEST_F(GroupOutputs, OutputsNeverReplaceInputsOrEachOther) {
    const QStringList files = WriteCohort({"", "ABCDE", {"ABCDE", "ABCAA"}});
    struct Case {
        QStringList options;
        const char* said;
    };
    const Case cases[] = {
        {{"--stats", "f00.txt"}, "„--stats f00.txt“ ist eine der Dateien, die gelesen werden"},
        {{"--consensus-key", "key.txt"},
         "„--consensus-key key.txt“ ist eine der Dateien, die gelesen werden"},
        {{"--stats-pdf", "f01.txt"}, "„--stats-pdf f01.txt“ ist eine der Dateien, die gelesen werden"},
        {{"--csv", "same.csv", "--stats", "same.csv"}, "„--csv“ und „--stats“ nennen dieselbe Datei"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Cli(QStringList{"--score", "key.txt"} + files + c.options);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.Err().contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        EXPECT_EQ(ReadAll(Path("f00.txt")), "ABCDE");
        EXPECT_EQ(ReadAll(Path("key.txt")), "ABCDE\n");
        EXPECT_FALSE(QFile::exists(Path("same.csv")));
    }
#ifndef _WIN32 // QFile::link makes a shortcut on Windows, no symbolic link
    // An input that is a link to an existing output is found too, whatever its name.
    WriteAll(Path("old.csv"), "alt");
    ASSERT_TRUE(QFile::link(Path("old.csv"), Path("link.txt")));
    const ProgramRun linked = Cli({"--score", "key.txt", "link.txt", "--stats", "old.csv"});
    EXPECT_EQ(linked.exitCode, 1);
    EXPECT_TRUE(linked.Err().contains(QString::fromUtf8("„--stats old.csv“ ist eine der Dateien")))
        << linked.err.toStdString();
    EXPECT_EQ(ReadAll(Path("old.csv")), "alt");
#endif

    const ProgramRun run = Cli(QStringList{"--score", "key.txt"} + files +
                               QStringList{"--stats", "no/such/folder/s.csv", "--consensus-key", "k.txt"});
    EXPECT_EQ(run.exitCode, 1);
    // The path as the system writes it: with backslashes on Windows.
    EXPECT_TRUE(run.Err().contains(QString::fromUtf8("Die CSV-Datei „%1“ kann nicht geschrieben werden.")
                                       .arg(QDir::toNativeSeparators("no/such/folder/s.csv"))))
        << run.err.toStdString();
    EXPECT_EQ(ReadAll(Path("k.txt")), "ABC**\n"); // D and A tie twice: no majority
    EXPECT_TRUE(run.out.startsWith("Datei,Antworten,"));
}
} // namespace
