// The scoring commands of the real binary, next to the window doing the same by hand: the same
// bytes, the same lines, the same numbers.
#include "tests/support/Win1252Bytes.h"
#include "window/FrameFixture.h"

#include "base/Text.h"
#include "dialogs/GradesResource.h"
#include "readers/ImportFixtures.h"
#include "readers/ImportResource.h"
#include "readers/KeyReader.h"
#include "support/DialogDriver.h"
#include "support/ProgramRun.h"
#include "widgets/Dialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
using importtest::Table;

// Repeatable letters without a random generator: 7 * i alone would repeat every six letters, and i
// / 5 shifts the sequence once in five. Letters(6, 1) is "DE*ABD". As n sets just the length, a
// shorter text is the beginning of a longer one with the same seed. seed * 3 is 0 or 3 modulo 6,
// so odd seeds all give one sequence and even seeds the other; two texts that have to differ need
// one of each.
std::string Letters(size_t n, size_t seed) {
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += "ABCDE*"[(i * 7 + seed * 3 + i / 5) % 6];
    return s;
}

// The bytes of a sheet built independently of the program's own writer: answers, solutions and
// comment, each behind its length. The tests compare whole files with this, so a change of order
// or of a length form shows at once.
QByteArray Mrk(const std::string& answers, const std::string& solutions, const std::string& comment) {
    QByteArray bytes;
    for (const std::string* s : {&answers, &solutions, &comment}) {
        // 255 itself needs the long form, since the byte FF is the mark for it: 255 characters are
        // headed FF FF 00 and 300 are headed FF 2C 01, low byte first.
        if (s->size() < 255) {
            bytes += static_cast<char>(s->size());
        } else { // a longer string has 0xFF and a 16-bit length in front
            bytes += '\xFF';
            bytes += static_cast<char>(s->size() & 0xFF);
            bytes += static_cast<char>(s->size() >> 8);
        }
        bytes += QByteArray::fromStdString(*s);
    }
    return bytes;
}

// Clicks only when the state differs, as a click toggles. A click is used rather than setChecked
// because the latter emits no clicked signal, and the dialog's handler for it would not run. The
// box has to be enabled; if it isn't, the assertion leaves this helper alone and the caller goes
// on.
void SetCheck(CDialog* dlg, int id, BOOL want) {
    auto* box = qobject_cast<QAbstractButton*>(dlg->GetDlgItem(id));
    ASSERT_TRUE(box && box->isEnabled());
    if (box->isChecked() != (want != FALSE))
        box->click();
}

class Scoring : public FrameTest {
protected:
    // Gives the program a home, settings and runtime folder inside the test's directory, so that a
    // run neither reads nor changes those of the user. The runtime folder is for the owner alone:
    // Qt warns on stderr about other permissions, and many tests compare stderr exactly.
    void SetUp() override {
        FrameTest::SetUp();
        QDir().mkpath(Path("config"));
        QDir().mkpath(Path("home"));
        QDir().mkpath(Path("runtime"));
        QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The program as a user runs it from a shell without any display.
    ProgramRun Cli(const QStringList& args, const QMap<QString, QString>& extraEnv = {},
                   const QString& stdoutFile = {}) {
        // The variables that name a display or a Qt platform are taken out, so a command that
        // needed a window would fail here even when the tests themselves run on a desktop.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        env.insert("HOME", Path("home"));
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_RUNTIME_DIR", Path("runtime"));
        // Inserted last, so that a test can put back what was removed above, as the PDF tests do
        // with QT_QPA_PLATFORM.
        for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
            env.insert(it.key(), it.value());
        return RunProgram(QStringLiteral(MARKRECKON_BINARY), args,
                          RunSetup().Env(env).WorkDir(dir.path()).StdoutFile(stdoutFile));
    }

    // The same scheme for the window (the test's store) and for the program (its own store).
    void StoreScheme(const SearchScheme& s) {
        // Both stores must hold the same markers, or the window and the program would search the
        // same HTML for different cells and the comparison of their sheets would mean nothing.
        SaveSearchScheme(s);
#ifdef _WIN32
        // The program's store is the user's registry key; what it held is put back after the test.
        QSettings cli(QSettings::NativeFormat, QSettings::UserScope, "Nolvex", "MarkReckon");
        // A name that was not in the registry gives an invalid QVariant, which TearDown reads as
        // "remove it". Insert replaces an earlier entry, so a second call in one test would
        // remember the test's own values instead of the user's.
        for (const char* key : kSchemeKeys)
            m_schemeBefore.insert(key, cli.value(key));
#else
        // The path below XDG_CONFIG_HOME as Cli sets it. QSettings writes its values at the latest
        // when it is destroyed at the end of this function, so they are in the file before the
        // program starts.
        QSettings cli(Path("config/Nolvex/MarkReckon.conf"), QSettings::IniFormat);
#endif
        cli.setValue("Suchschema/GruppeA", FromAnsi(s.strGroupA));
        cli.setValue("Suchschema/GruppeB", FromAnsi(s.strGroupB));
        cli.setValue("Suchschema/Startcodon", FromAnsi(s.strStartCodon));
        cli.setValue("Suchschema/Stopcodon", FromAnsi(s.strStopCodon));
    }
#ifdef _WIN32
    // Puts the user's scheme back before the base class takes the frame down; the map is empty
    // when the test never called StoreScheme, and then the registry is left alone.
    void TearDown() override {
        if (!m_schemeBefore.isEmpty()) {
            QSettings cli(QSettings::NativeFormat, QSettings::UserScope, "Nolvex", "MarkReckon");
            for (auto it = m_schemeBefore.begin(); it != m_schemeBefore.end(); ++it) {
                // Invalid means the value did not exist before the test: it is removed again
                // rather than stored as an empty one.
                if (it.value().isValid())
                    cli.setValue(it.key(), it.value());
                else
                    cli.remove(it.key());
            }
        }
        FrameTest::TearDown();
    }
    static constexpr const char* kSchemeKeys[] = {"Suchschema/GruppeA", "Suchschema/GruppeB",
                                                  "Suchschema/Startcodon", "Suchschema/Stopcodon"};
    // Filled by StoreScheme and used up by TearDown: setting name to former value.
    QMap<QString, QVariant> m_schemeBefore;
#endif

    // "Lösungen importieren" by hand: the settings, the file, Importieren, Übernehmen and Ja.
    void ImportKeyInDialog(const QString& path, bool html, const KeyChoices& c) {
        // The dialog is modal, so OnImportSolutions returns only after it has closed; whatever is
        // to be done inside it has to be handed over as a hook first. HTML is chosen before the
        // table settings, since SetCheck insists on enabled boxes, and a text import is switched
        // to only once they are made.
        PushModalHook([&](CDialog* dlg) {
            dlg->ClickButton(IDC_IMPORT_HTML);
            dlg->ClickButton(c.nGroup == 0 ? IDC_GROUP_A : IDC_GROUP_B);
            SetCheck(dlg, IDC_PRELIMINARY, c.bPreliminary);
            SetCheck(dlg, IDC_COLUMNWISE, c.bColumnwise);
            SetField(*dlg, IDC_TABLE_ROWS, QString::number(c.nTableRows));
            SetField(*dlg, IDC_TABLE_COLUMNS, QString::number(c.nTableColumns));
            if (!html)
                dlg->ClickButton(IDC_IMPORT_TEXT);
            // Set after the choice of the file type and before the import, which reads the file
            // named here.
            SetField(*dlg, IDC_IMPORT_FILE, path);
            if (c.bPreliminary)
                Scripted::ExpectBox(IDOK); // the notice about the provisional key
            dlg->ClickButton(IDC_IMPORT);
            // Each answer is queued just before the click that brings up its box, since the box
            // opens and has to be answered while ClickButton is still running.
            Scripted::ExpectBox(IDYES);
            dlg->ClickButton(IDC_ACCEPT);
        });
        View()->OnImportSolutions();
    }
    // F3 with Ja.
    void ImportAnswersWithF3(const QString& path) {
        // Both answers, the file and the Yes, are queued before the command runs, as it asks for
        // them before it returns.
        Scripted::ExpectFileDialog(path);
        Scripted::ExpectBox(IDYES);
        View()->OnImportAnswers();
    }
    // The sheet named, opened, or a new one when there is no such file.
    void OpenOrNew(const QString& sheet) {
        Doc()->SetModifiedFlag(FALSE); // nothing to ask about
        if (QFileInfo::exists(sheet))
            ASSERT_EQ(frame->OpenDocumentFile(sheet), CMainFrame::OpenResult::Opened);
        else
            frame->OnFileNew();
    }
    // Two sheets of the same start, one for the window and one for the program: none yet when
    // `existing` is empty, else both holding it.
    std::pair<QString, QString> SheetPair(int n, const QByteArray& existing) {
        // The number keeps the pairs of one test apart. With empty bytes just the two paths come
        // back and no file is made, which makes OpenOrNew start a new document and the program
        // create its sheet.
        const QString hand = "hand" + QString::number(n) + ".mrk", cli = "cli" + QString::number(n) + ".mrk";
        if (!existing.isEmpty()) {
            WriteFile(hand, existing);
            WriteFile(cli, existing);
        }
        return {Path(hand), Path(cli)};
    }
    // Saves the window's document and returns what is on disk, so that the comparison is of files
    // and not of fields in memory.
    QByteArray SaveSheet(const QString& path) {
        QString why;
        EXPECT_TRUE(Doc()->OnSaveDocument(path, &why)) << why.toStdString();
        return Read(path);
    }
    // "3. Auswertung erstellen", answering the boxes; returns the summary box's text.
    std::string EvaluateInWindow() {
        // The question about different lengths comes up first, and only when the counts differ, so
        // its Yes is queued under the same condition and ahead of the OK for the summary. An
        // answer queued for a box that never opens would be out of step with the boxes that
        // follow. The summary is the last box shown, hence back().
        if (View()->m_nAnswersCount != View()->m_nSolutionsCount)
            Scripted::ExpectBox(IDYES);
        Scripted::ExpectBox(IDOK);
        View()->OnEvaluate();
        return Scripted::Boxes().back().text;
    }
    // The grade calculator as the evaluation leaves it: "Grenze = 60%" or the given limit, then
    // "Berechnen"; returns the grade word of its box.
    std::string GradeInWindow(std::optional<int> limit) {
        // Filled by the hook while OnGradeCalc is still running, and read after the dialog has
        // closed. The reference capture holds because the hook runs within this call.
        std::string box;
        PushModalHook([&](CDialog* dlg) {
            if (limit)
                SetField(*dlg, IDC_PASSLIMIT, QString::number(*limit));
            else
                dlg->ClickButton(IDC_PASSLIMIT_60);
            // The text has to be copied out of the box before Cancel closes the calculator.
            Scripted::ExpectBox(IDOK);
            dlg->ClickButton(IDC_CALCULATE);
            box = Scripted::Boxes().back().text;
            dlg->ClickButton(IDCANCEL);
        });
        View()->OnGradeCalc();
        QRegularExpressionMatch m = QRegularExpression("Note:\t([^\n]+)").match(QString::fromStdString(box));
        EXPECT_TRUE(m.hasMatch()) << box;
        return m.captured(1).toStdString();
    }
};

// One import described twice: as the choices made in the dialog and as the options of the command
// line. Both halves of a row must mean the same, or the two sheets differ for a reason that lies
// in the table and not in the program.
struct KeyCase {
    const char* name;
    bool html;
    KeyChoices choices;
    QStringList options;
};
// The first row has neither choices nor options, so it also checks that the defaults of KeyChoices
// and those of the command line agree. The others change one setting or a few against them. File
// names with .HTM and an option written --group=b check that case and the form with an equals sign
// make no difference.
const KeyCase kKeyCases[] = {
    {"k18x6.htm", true, {}, {}},
    {"k18x6.htm", true, {1, FALSE, TRUE, 18, 6}, {"--group", "B"}},
    {"k18x6.htm", true, {0, FALSE, FALSE, 18, 6}, {"--rowwise"}},
    {"vorlaeufig.html", true, {0, TRUE, TRUE, 18, 6}, {"--preliminary"}},
    {"k2x3.HTM", true, {1, FALSE, TRUE, 2, 3}, {"--table", "2x3", "--group=b"}},
    {"k.txt", false, {}, {}},
    {"k.csv", false, {}, {"--group", "B", "--rowwise"}}, // the table settings mean nothing to text
};

TEST_F(Scoring, SetSolutionsWritesWhatTheImportDialogWrites) {
    // Markers of the test's own, put into both stores and into the generated tables: a program
    // that ignored the stored scheme would be searching for other cells.
    StoreScheme({"<td class=\"a\""_w1252, "<td class=\"b\""_w1252, ">"_w1252, "&nbsp;"_w1252});
    SearchScheme own{"<td class=\"a\""_w1252, "<td class=\"b\""_w1252, ">"_w1252, "&nbsp;"_w1252};
    WriteFile("k18x6.htm", QByteArray::fromStdString(Table(Letters(108, 1), 18, 6, own)));
    std::string provisional = Letters(108, 2);
    // The last 18 of the 108 questions, that is one whole column of the 18 by 6 table when it is
    // read column by column.
    for (size_t q = 90; q < 108; ++q)
        provisional[q] = '_'; // not yet published
    WriteFile("vorlaeufig.html", QByteArray::fromStdString(Table(provisional, 18, 6, own)));
    WriteFile("k2x3.HTM", QByteArray::fromStdString(Table("ABC*DE", 2, 3, own)));
    WriteFile("k.txt", "1 A\n2 b\n3 *\n4 E\n5 D;6 C\n");
    WriteFile("k.csv", "A,B,C,D,E,*,A\n");
    // An existing sheet keeps its answers and comment.
    const QByteArray existing = Mrk("ABCDE", "EEE", "Probe vom Mai");

    int n = 0;
    for (const KeyCase& c : kKeyCases) {
        for (bool fresh : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + " " + c.options.join(' ').toStdString() +
                         (fresh ? " new" : " old"));
            // Every round has a new pair of names, so that no sheet of an earlier round is taken
            // for an existing one.
            const auto [byHand, byCli] = SheetPair(n++, fresh ? QByteArray() : existing);
            OpenOrNew(byHand);
            ImportKeyInDialog(Path(c.name), c.html, c.choices);
            // The expectation comes from the window, made and saved before the program runs on its
            // own copy of the same start.
            const QByteArray expected = SaveSheet(byHand);

            ProgramRun r = Cli(QStringList{"--set-solutions", c.name, byCli} + c.options);
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(Read(byCli), expected);
            // Two imports that found nothing would agree as well; a new sheet would then hold no
            // solutions and fail here.
            EXPECT_GT(Doc()->m_data.m_strSolutions.size(), 2u) << "the import found nothing";
        }
    }
}

TEST_F(Scoring, SetAnswersWritesWhatF3Writes) {
    // The text in said has %1 where the file's path belongs; an empty one means that stderr has to
    // stay empty.
    struct Case {
        QString file;
        QString said; // on stderr: the letters read, and what was left
    };
    // In the first file A, * and E count, which makes three: the lower-case b is no answer, and
    // neither are the digits and the letters of "Frage". The second and third hold nothing else
    // but answers and white space, so nothing is said. The last has 300 letters, of which a sheet
    // takes 255.
    const Case cases[] = {
        {WriteFile("antworten.txt", "1. A\n2. b\n3. *\nFrage 4: E\n"),
         "Aus „%1“ wurden 3 Antworten gelesen; alle anderen Zeichen der Datei wurden übersprungen.\n"},
        {WriteFile("rein.txt", "ABCDE*"), ""},
        {WriteFile("zeilen.txt", "AB C\r\nD\tE\n"), ""}, // white space is no other character
        {WriteFile("viele.txt", QByteArray::fromStdString(Letters(300, 4))),
         "Aus „%1“ wurden 300 Antworten gelesen; genommen werden die ersten 255.\n"},
    };
    const QByteArray existing = Mrk("EEEEEEE", "ABCDABC", "alt");
    int n = 0;
    for (const Case& c : cases) {
        for (bool fresh : {true, false}) {
            SCOPED_TRACE(c.file.toStdString() + (fresh ? " new" : " old"));
            const auto [byHand, byCli] = SheetPair(n++, fresh ? QByteArray() : existing);
            OpenOrNew(byHand);
            ImportAnswersWithF3(c.file);
            const QByteArray expected = SaveSheet(byHand);
            ProgramRun r = Cli({"--set-answers", c.file, byCli});
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
            EXPECT_EQ(r.Err(), c.said.isEmpty() ? QString() : c.said.arg(c.file));
            EXPECT_EQ(Read(byCli), expected);
        }
    }
}

// A blank file, one with no answer in its first 1024 bytes, or one that is no text at all would
// wipe the sheet's answers or fill them with noise: refused, the sheet as it was, no sheet made.
TEST_F(Scoring, SetAnswersRefusesAFileWithoutAnswersOrText) {
    // Both files contain capital letters from A to E, the PDF in its header and its last line and
    // the image behind its header, so a reader that merely collected letters would find answers in
    // them.
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\nABCDE\n";
    // The length 16 is given because the header contains zero bytes, at which a plain literal
    // would end.
    QByteArray image = QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR", 16) + "ABCDEABCDE";
    struct Case {
        QString file;
        const char* said;
    };
    // In spaet.txt the answers begin right behind the first 1024 bytes. leer.mrk is a valid sheet
    // with solutions but no answers, and its "ABC" must not be taken for them.
    const Case cases[] = {
        {WriteFile("leer.txt", ""), "steht keine Antwort (A–E oder *)"},
        {WriteFile("zeilen.txt", "\n\n  \n"), "steht keine Antwort (A–E oder *)"},
        {WriteFile("spaet.txt", QByteArray(1024, 'x') + "ABCDE"), "steht keine Antwort (A–E oder *)"},
        {WriteFile("leer.mrk", Mrk("", "ABC", "")), "steht keine Antwort (A–E oder *)"},
        {WriteFile("versehen.pdf", pdf), "ist keine Textdatei mit Antworten"},
        {WriteFile("bild.png", image), "ist keine Textdatei mit Antworten"},
    };
    const QByteArray old = Mrk("ABCDEABCDE", "ABCDEABCDA", "49 von 58");
    const QString sheet = WriteFile("bogen.mrk", old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ProgramRun r = Cli({"--set-answers", c.file, sheet});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.Err().contains(c.file)) << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(QString::fromUtf8(c.said))) << r.Err().toStdString();
        EXPECT_TRUE(r.Err().endsWith("Der Bogen bleibt unverändert.\n")) << r.Err().toStdString();
        EXPECT_EQ(Read(sheet), old);
        // The same file against a sheet that does not exist yet: the refusal has to come before
        // the sheet is created, or an empty one would be left behind.
        r = Cli({"--set-answers", c.file, Path("neu.mrk")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(QFileInfo::exists(Path("neu.mrk")));
    }
    // Text in UTF-16, as an editor may save it, is text: its zero bytes stand between the letters.
    const QString wide = WriteFile("utf16.txt", QByteArray("\xFF\xFE"
                                                           "A\0B\0C\0\r\0\n\0",
                                                           12));
    ProgramRun r = Cli({"--set-answers", wide, sheet});
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    // The five characters behind the byte order mark are A, B, C, CR and LF. Three answers replace
    // the old ten, while solutions and comment stay.
    EXPECT_EQ(Read(sheet), Mrk("ABC", "ABCDEABCDA", "49 von 58"));
}

TEST_F(Scoring, EvaluatePrintsTheDocumentsLines) {
    // The pairs cover answers shorter and longer than the solutions, a solution of *, an empty
    // sheet, the full length of 255 with letters that differ throughout (an odd and an even seed),
    // and a blank between two answers.
    struct Case {
        std::string answers, solutions;
    } cases[] = {
        {"ABCDE", "ABCDA"}, {"AB", "ABCD"}, {"ABCDE*", "AB*"}, {"", ""}, {Letters(255, 5), Letters(255, 6)},
        {"A C", "ABC"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers + " / " + c.solutions);
        const QString sheet =
            WriteFile("bogen" + QString::number(n++) + ".mrk", Mrk(c.answers, c.solutions, "x"));
        OpenOrNew(sheet);
        EvaluateInWindow();
        QByteArray expected;
        // The lines are compared as they are stored, in Windows-1252, while the program prints
        // UTF-8; that holds as long as they are plain ASCII, as these cases are meant to give.
        // LowerCaseSheetsScoreAsInTheWindow converts them.
        for (const CWin1252String& line : Doc()->m_astrEvaluation.Lines())
            expected += QByteArray::fromStdString(line.Bytes()) + "\n";
        ProgramRun r = Cli({"--evaluate", sheet});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
        // For sheets of unequal lengths the window asks before it evaluates, and EvaluateInWindow
        // says Yes; the command goes on without asking and without a word on stderr.
        EXPECT_EQ(r.err, "") << "no length question";
        EXPECT_EQ(r.out, expected);
    }
}

// Each answer file scored by hand (F4, F3 or the opened sheet, evaluation, grade calculator) and
// by --score; the rows carry the summary box's numbers and the calculator's grade.
TEST_F(Scoring, ScoreGivesTheSummaryBoxAndTheGradeCalculator) {
    const std::string key = Letters(108, 7);
    const QString keyFile = WriteFile("key.htm", QByteArray::fromStdString(Table(key, 18, 6)));
    std::string good = key, half = key;
    // Twelve answers, at positions 0, 9, ... 99, are changed to a letter that differs from the
    // key's. Where the key has * the change costs nothing, so the number of points isn't simply
    // 96.
    for (size_t q = 0; q < 108; q += 9)
        good[q] = good[q] == 'A' ? 'B' : 'A';
    for (size_t q = 0; q < 108; q += 2)
        half[q] = 'E';
    // kurz.txt has 8 answers for 108 questions. leer.txt has one in spite of its name, the capital
    // A of "Antwort". The name with a comma and an umlaut checks quoting and encoding, and its 300
    // letters the cut at 255. The sheet has 105 answers and solutions of its own, "AB", which must
    // give way to the key.
    const QStringList files = {
        WriteFile("gut.txt", QByteArray::fromStdString(good)),
        WriteFile("halb.txt", QByteArray::fromStdString(half)),
        WriteFile("kurz.txt", "A B C D E A B C"),
        WriteFile("leer.txt", "keine Antwort hier\n"),
        WriteFile("Müller, Anna.txt", QByteArray::fromStdString(Letters(300, 7))),
        WriteFile("bogen.mrk", Mrk(key.substr(0, 100) + "EEEEE", "AB", "Kommentar")),
    };
    // Without a limit the calculator's button for 60% is the counterpart of a command without
    // --limit; with one, the same number goes into its field and into the option.
    for (std::optional<int> limit : {std::optional<int>(), std::optional<int>(60)}) {
        QStringList args = QStringList{"--score", keyFile} + files;
        if (limit)
            args << "--limit" << QString::number(*limit);
        ProgramRun r = Cli(args);
        ASSERT_TRUE(r.finished);
        ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
        // One message for the file with too many letters; unlike --set-answers, --score does not
        // mention skipped characters, though leer.txt is full of them.
        EXPECT_EQ(r.Err(),
                  "Aus „" + files[4] + "“ wurden 300 Antworten gelesen; genommen werden die ersten 255.\n");
        QStringList rows = QString::fromUtf8(r.out).split("\r\n");
        // Split at CR LF, the table gives a header, a row per file and an empty piece behind the
        // last line end: 8 pieces for 6 files.
        ASSERT_EQ(rows.size(), files.size() + 2) << r.out.toStdString();
        EXPECT_EQ(rows.first(), "Datei,Antworten,Fragen,Gewertet,Richtig,Prozent,Note");
        EXPECT_EQ(rows.last(), "") << "the last row ends in CR LF too";

        for (qsizetype i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].toStdString());
            const QString& file = files[i];
            // neu.mrk is never saved, so every text file starts from a new document instead of the
            // leftovers of the file before it.
            OpenOrNew(file.endsWith(".mrk") ? file : Path("neu.mrk"));
            // The key goes into the window's sheet for every file, and so replaces the solutions
            // that bogen.mrk brought with it. A sheet already has its answers, hence F3 for the
            // text files alone.
            ImportKeyInDialog(keyFile, true, {});
            if (!file.endsWith(".mrk"))
                ImportAnswersWithF3(file);
            const QString box = QString::fromStdString(EvaluateInWindow());
            // The box names the numbers in another order than the table: the groups are right,
            // scored, all questions and percent, while a row wants all questions (3), scored (2),
            // right (1) and percent (4). The percentage is compared as text, so its rounding has
            // to agree as well.
            QRegularExpressionMatch m =
                QRegularExpression(
                    R"((\d+) richtige Antworten\n +(\d+) gewertete Fragen \(von (\d+)\)\n +([0-9.]+)% korrekt)")
                    .match(box);
            ASSERT_TRUE(m.hasMatch()) << box.toStdString();
            const QString grade = QString::fromStdString(GradeInWindow(limit));
            // The comma in the path makes the CSV cell need quotes.
            const QString name = file.contains(',') ? "\"" + file + "\"" : file;
            const QString expected = QStringList{name,          QString::number(View()->m_nAnswersCount),
                                                 m.captured(3), m.captured(2),
                                                 m.captured(1), m.captured(4),
                                                 grade}
                                         .join(',');
            EXPECT_EQ(rows[i + 1], expected);
        }
    }
}

TEST_F(Scoring, AKeyThatYieldsNothingLeavesTheSheetAlone) {
    const char* const noData =
        "Es wurden keine Daten gefunden, die importiert werden könnten.\nWenn du versucht hast, "
        "eine HTML-Datei zu importieren,\nkönnte es sein, daß das Problem durch anpassen des "
        "Such-Schemas\nbehoben werden kann.\n";
    // Only group B cells, read as group A; and a text without a solution letter.
    const QString html = WriteFile("nur-b.htm", QByteArray::fromStdString(importtest::CellB("A")));
    const QString text = WriteFile("nichts.txt", "abc 123\n");
    const QByteArray old = Mrk("ABC", "ABD", "bleibt");
    const QString sheet = WriteFile("bogen.mrk", old);
    // Each key is tried on an existing sheet, on a name without a file and in --score. The three
    // must fail alike: the sheet keeps its bytes, no file is created, and standard output does not
    // even get the table's header.
    for (const QString& key : {html, text}) {
        ProgramRun r = Cli({"--set-solutions", key, sheet});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.Err(), QString::fromUtf8(noData));
        EXPECT_EQ(Read(sheet), old);
        r = Cli({"--set-solutions", key, Path("neu.mrk")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(QFileInfo::exists(Path("neu.mrk"))) << "no sheet is made for nothing";
        r = Cli({"--score", key, sheet});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "") << "no table without a key";
    }
    // A file that is missing is reported by its name, unlike one that was read and had nothing in
    // it.
    ProgramRun r = Cli({"--set-solutions", Path("fehlt.htm"), sheet});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.Err(), "Kann die Datei '" + Path("fehlt.htm") + "' nicht öffnen.\n");
    EXPECT_EQ(Read(sheet), old);
    r = Cli({"--set-answers", Path("fehlt.txt"), sheet});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.Err(), "Kann die Datei '" + Path("fehlt.txt") + "' nicht öffnen.\n");
    EXPECT_EQ(Read(sheet), old);
    // A file that is no sheet is never written over.
    const QString notes = WriteFile("notizen.txt", "Bitte nicht überschreiben\n");
    const QString answers = WriteFile("antworten.txt", "ABC");
    // The target is a text in both calls, while the sources are good, so the refusal can come from
    // the target alone.
    for (const QStringList& args :
         {QStringList{"--set-answers", answers, notes}, QStringList{"--set-solutions", sheet, notes}}) {
        r = Cli(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.Err().contains("kein gültiges MarkReckon-Dokument")) << r.Err().toStdString();
        EXPECT_EQ(Read(notes), "Bitte nicht überschreiben\n");
    }
    // Nor one that reads as three strings but was not written by this program.
    struct Foreign {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // The first has a page of HTML behind three valid strings, the second a tab among its answers.
    // For the third, chopped(1) takes off the length byte of the empty comment and puts a wide
    // string there: the mark FF FE FF, the count 2 and the characters 043A and 0430, low byte
    // first.
    const Foreign foreign[] = {
        {"seite.htm", Mrk("ABC", "ABD", "") + "<html><body>Tabelle</body></html>\n",
         "Hinter dem Kommentar stehen noch weitere Daten."},
        {"steuer.mrk", Mrk("AB\tC", "ABD", ""), "Sie enthält Steuerzeichen."},
        // a comment of another writer in 16-bit characters, Cyrillic: saving would make it "??"
        {"breit.mrk", Mrk("ABC", "ABD", "").chopped(1) + QByteArray("\xFF\xFE\xFF\x02\x3A\x04\x30\x04", 8),
         "Sie enthält Zeichen, die ein Antwortbogen nicht fassen kann"},
    };
    for (const Foreign& f : foreign) {
        const QString path = WriteFile(f.name, f.bytes);
        for (const QStringList& args :
             {QStringList{"--set-answers", answers, path}, QStringList{"--set-solutions", sheet, path}}) {
            r = Cli(args);
            EXPECT_EQ(r.exitCode, 1) << f.name;
            EXPECT_TRUE(r.Err().contains(QString::fromUtf8(f.reason))) << r.Err().toStdString();
            EXPECT_TRUE(r.Err().contains("wird nicht überschrieben")) << r.Err().toStdString();
            EXPECT_EQ(Read(path), f.bytes) << f.name;
        }
    }
}

// A text file named .mrk is read as a sheet, as the window reads it, and stderr says what the window
// says on opening it; the run goes on.
TEST_F(Scoring, AForeignFileReadAsASheetIsSaid) {
    // A numbered list happens to read as three strings. Its first character, "1", is 49 as a
    // length, so 49 bytes become the answers; the next length byte is the line feed behind "10.
    // E", giving 10 solutions; then the B of "12. B" gives a comment of 66 bytes. The list has 648
    // bytes, so more than 500 are left over, and that is what the note complains about.
    QByteArray list;
    for (int q = 1; q <= 108; ++q)
        list += QByteArray::number(q) + ". " + "ABCDE"[(q - 1) % 5] + "\n";
    const QString foreign = WriteFile("fremd.mrk", list);
    const QString note = "Die Datei „" + QDir::toNativeSeparators(foreign) +
                         "“ ist kein Antwortbogen, wie MarkReckon ihn speichert: Hinter dem Kommentar stehen "
                         "noch weitere Daten.\n";
    const QString key = WriteFile("k.txt", "ABCDE");
    // Two targets, one for each writing command, so that what either of them took over can be
    // looked at after the loop.
    const QString sheet = WriteFile("bogen.mrk", Mrk("", "", ""));
    const QString sheet2 = WriteFile("bogen2.mrk", Mrk("", "", ""));
    const QStringList runs[] = {
        {"--evaluate", foreign},
        {"--score", key, foreign},
        {"--set-answers", foreign, sheet},
        {"--set-solutions", foreign, sheet2},
        {"--pdf", Path("fremd.pdf"), foreign},
    };
    // Reading a foreign file is allowed and just remarked on, in contrast to writing into one: the
    // status is 0 and the note is all that stderr gets, once for each command.
    for (const QStringList& args : runs) {
        ProgramRun r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << r.Err().toStdString();
        EXPECT_EQ(r.Err(), note) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(QFileInfo(Path("fremd.pdf")).size() > 0);
    // The window's own reading of the same list is the measure for what the two commands put into
    // their sheets.
    CMarkReckonDoc read, read2, theirs;
    ASSERT_TRUE(read.OnOpenDocument(sheet));
    ASSERT_TRUE(read2.OnOpenDocument(sheet2));
    ASSERT_TRUE(theirs.OnOpenDocument(foreign));
    EXPECT_EQ(read.m_data.m_strAnswers, theirs.m_data.m_strAnswers);
    EXPECT_EQ(read2.m_data.m_strSolutions, theirs.m_data.m_strSolutions);
    EXPECT_EQ(Read(foreign), list);
    // A sheet of this program's own says nothing.
    ProgramRun r = Cli({"--evaluate", WriteFile("eigen.mrk", Mrk("AB", "AC", ""))});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}

// A new sheet is made only under a name that ends in .mrk; a sheet of any name is read as a sheet.
TEST_F(Scoring, ANewSheetNeedsTheMrkExtensionAndASheetIsASheetWhateverItsName) {
    const std::string solutions = Letters(108, 2);
    const QString key = WriteFile("k.txt", QByteArray::fromStdString(solutions));
    const QString answers = WriteFile("a.txt", "ABCDE\n");
    // The suggestion replaces the last extension, or adds one where there is none, which is why
    // bogen.mrk.txt leads to bogen.mrk.mrk.
    const struct {
        QStringList args;
        const char* name;
        const char* suggested;
    } refused[] = {
        {{"--set-solutions", key, Path("bogen.txt")}, "bogen.txt", "bogen.mrk"},
        {{"--set-answers", answers, Path("bogen")}, "bogen", "bogen.mrk"},
        {{"--set-answers", answers, Path("bogen.mrk.txt")}, "bogen.mrk.txt", "bogen.mrk.mrk"},
    };
    for (const auto& c : refused) {
        ProgramRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.Err(), "„" + QDir::toNativeSeparators(Path(c.name)) +
                               "“ gibt es noch nicht, und ein neuer Bogen braucht die Endung „.mrk“; er wird "
                               "nicht angelegt. Gib etwa „" +
                               QDir::toNativeSeparators(Path(c.suggested)) + "“ an.\n")
            << c.name;
        EXPECT_FALSE(QFileInfo::exists(Path(c.name))) << c.name;
    }
    // The extension counts in capitals too.
    ProgramRun r = Cli({"--set-solutions", key, Path("Bogen.MRK")});
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();

    // A sheet saved under another name earlier: still written, and scored by its answers alone, not
    // as a text whose letters would include its solutions.
    const QString renamed = WriteFile("alt.txt", Mrk("ABCDE", solutions, ""));
    r = Cli({"--set-answers", answers, renamed});
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_EQ(Read(renamed), Mrk("ABCDE", solutions, ""));
    r = Cli({"--score", key, renamed, answers});
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    const QStringList rows = r.Out().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3);
    // Five answers for 108 questions. Taken as a text, the file would give 113 letters, the
    // solutions being counted as answers.
    EXPECT_TRUE(rows[1].startsWith(renamed + ",5,108,")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(answers + ",5,108,")) << rows[2].toStdString();
    // So is a sheet as the answers of another.
    r = Cli({"--set-answers", renamed, Path("neu.mrk")});
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    // Only the answers are carried over; the new sheet has neither the solutions nor the comment
    // of its source.
    EXPECT_EQ(Read(Path("neu.mrk")), Mrk("ABCDE", "", ""));
}

// The table's file names that a spreadsheet would compute keep an apostrophe in front.
TEST_F(Scoring, FileNamesThatLookLikeFormulasStayText) {
    const QString key = WriteFile("k.txt", "ABCDE");
    for (const char* name : {"=1+1", "+2+3", "=SUM(4,5)", "-7", "@A1"})
        WriteFile(name, "ABCDE");
    // The names are relative, as a full path would begin with another character and hide the case.
    // The double dash ends the options, without which -7 would be taken for one. In the row of
    // =SUM(4,5) the apostrophe stands inside the quotes that its comma requires.
    ProgramRun r = Cli({"--score", key, "=1+1", "+2+3", "=SUM(4,5)", "--", "-7", "@A1"});
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_EQ(r.Out(), QString("Datei,Antworten,Fragen,Gewertet,Richtig,Prozent,Note\r\n"
                               "'=1+1,5,5,5,5,100.00,SEHR GUT\r\n"
                               "'+2+3,5,5,5,5,100.00,SEHR GUT\r\n"
                               "\"'=SUM(4,5)\",5,5,5,5,100.00,SEHR GUT\r\n"
                               "'-7,5,5,5,5,100.00,SEHR GUT\r\n"
                               "'@A1,5,5,5,5,100.00,SEHR GUT\r\n"));
}

// Settings of another kind than text, and a settings file that is a pipe: the defaults hold.
#ifndef _WIN32 // the program's store is the registry on Windows: no file of its own, no pipe in its place
TEST_F(Scoring, SettingsThatAreNoTextOrNoFileGiveTheDefaults) {
    const std::string a = Letters(108, 1);
    const QString html = WriteFile("k.htm", QByteArray::fromStdString(Table(a, 18, 6)));
    const QString conf = Path("config/Nolvex/MarkReckon.conf");
    QDir().mkpath(Path("config/Nolvex"));
    // Turns on the program's own log categories, so that the note about the unusable setting
    // appears on stderr.
    const QMap<QString, QString> notes{{"QT_LOGGING_RULES", "markreckon.*=true"}};
    // In an INI file QSettings reads the first value as a list of strings, because of its commas,
    // and the second as a rectangle. Neither is a text that could serve as a marker.
    for (const char* value : {"1, 2, 3", "@Rect(1 2 3 4)"}) {
        QFile::remove(conf);
        WriteFile("config/Nolvex/MarkReckon.conf", QByteArray("[Suchschema]\nGruppeA=") + value + "\n");
        ProgramRun r = Cli({"--set-solutions", html, Path("bogen.mrk")}, notes);
        EXPECT_EQ(r.exitCode, 0) << value << r.Err().toStdString();
        // The table was generated with the default markers, so its 108 letters come out only if
        // the defaults took the place of the bad value.
        EXPECT_EQ(Read(Path("bogen.mrk")), Mrk("", a, "")) << value << ": group A's cells alone";
        EXPECT_TRUE(r.Err().contains("Suchschema/GruppeA")) << value << r.Err().toStdString();
        r = Cli({"--set-solutions", html, Path("bogen.mrk")});
        EXPECT_EQ(r.err, "") << value << ": the note is off unless asked for";
    }
    // mkfifo fails on a name that exists, so the settings file of the last round has to go first.
    QFile::remove(conf);
    ASSERT_EQ(mkfifo(QFile::encodeName(conf).constData(), 0600), 0);
    // Opening a pipe for reading waits until somebody opens it for writing, and nobody does here.
    // The run can therefore finish only if the program looks at the kind of file before it opens
    // it.
    ProgramRun r = Cli({"--score", html, WriteFile("a.txt", QByteArray::fromStdString(a))}, notes);
    ASSERT_TRUE(r.finished) << "waited for a writer of the pipe";
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_TRUE(r.Out().contains(",108,108,")) << r.Out().toStdString();
    EXPECT_TRUE(r.Err().contains(conf)) << r.Err().toStdString();
}
#endif

// A Latin-1 name (the byte E4, no UTF-8) through every command: the file of that very name is read
// and written, and none of the name Qt would make of it (U+FFFD) appears.
#ifndef _WIN32 // names are UTF-16 on Windows: no byte of a name can be missing from UTF-8
TEST_F(Scoring, NamesThatAreNoUtf8ReachTheirFiles) {
    const std::string key = Letters(108, 3);
    WriteFile("k.htm", QByteArray::fromStdString(Table(key, 18, 6)));
    WriteFile("a.txt", "ABCDE\n");
    // The shell makes the names; each command's status follows it.
    const QString script = QStringLiteral(R"(L=$(printf 'lat1-\344')
"$MR" --set-solutions k.htm "$L.mrk"; echo "set-solutions $?"
"$MR" --set-answers a.txt "$L.mrk"; echo "set-answers $?"
cp k.htm "$L.htm"; "$MR" --set-solutions "$L.htm" "$L-2.mrk"; echo "key $?"
cp a.txt "$L.txt"; "$MR" --set-answers "$L.txt" "$L-2.mrk"; echo "answers $?"
"$MR" --evaluate "$L.mrk" > auswertung.txt; echo "evaluate $?"
"$MR" --score "$L.htm" "$L.mrk" "$L.txt" --csv "$L.csv" --pdf-dir "$L-pdf"; echo "score $?"
"$MR" --pdf "$L.pdf" "$L.mrk"; echo "pdf $?"
)");
    // The same surroundings as in Cli, set up again because the shell is started here and not the
    // program; MR tells the script where the program is.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    env.insert("HOME", Path("home"));
    env.insert("XDG_CONFIG_HOME", Path("config"));
    env.insert("XDG_RUNTIME_DIR", Path("runtime"));
    env.insert("MR", QStringLiteral(MARKRECKON_BINARY));
    ProgramRun r = RunProgram("/bin/sh", {"-c", script}, RunSetup().Env(env).WorkDir(dir.path()));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.Out(), "set-solutions 0\nset-answers 0\nkey 0\nanswers 0\nevaluate 0\nscore 0\npdf 0\n")
        << r.Err().toStdString();
    const QByteArray folder = QFile::encodeName(dir.path()) + "/";
    // Opens by the raw bytes through the system, as a name passed to QFile as a QString would
    // already have lost its E4. A missing file gives "(fehlt)" and so can't be confused with an
    // empty one.
    const auto bytesOf = [&](const QByteArray& name) {
        QFile file;
        const int fd = ::open((folder + name).constData(), O_RDONLY);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray("(fehlt)");
        return file.readAll();
    };
    EXPECT_EQ(bytesOf("lat1-\xE4.mrk"), Mrk("ABCDE", key, ""));
    EXPECT_EQ(bytesOf("lat1-\xE4-2.mrk"), Mrk("ABCDE", key, ""));
    EXPECT_TRUE(Read(Path("auswertung.txt")).contains("ERGEBNIS:"));
    const QByteArray csv = bytesOf("lat1-\xE4.csv");
    EXPECT_TRUE(csv.contains(",5,108,")) << csv.toStdString();
    // The header and a row each for the sheet and the text file.
    EXPECT_EQ(csv.count('\n'), 3) << csv.toStdString();
    for (const QByteArray& pdf : {QByteArray("lat1-\xE4.pdf"), QByteArray("lat1-\xE4-pdf/lat1-\xE4.pdf")})
        EXPECT_TRUE(bytesOf(pdf).startsWith("%PDF-")) << pdf.toStdString();
    // Nothing under the name Qt would have made of it.
    const QByteArray replaced = "lat1-\xEF\xBF\xBD";
    for (const char* suffix : {".mrk", "-2.mrk", ".csv", ".pdf", "-pdf"})
        EXPECT_NE(::access((folder + replaced + suffix).constData(), F_OK), 0) << suffix;
    // Removed here by their raw names, which cleaning up through QString could not spell. The
    // folder comes after its files, since rmdir takes only an empty one.
    for (const char* name :
         {"lat1-\xE4-pdf/lat1-\xE4.pdf", "lat1-\xE4-pdf/lat1-\xE4-2.pdf", "lat1-\xE4.mrk", "lat1-\xE4-2.mrk",
          "lat1-\xE4.htm", "lat1-\xE4.txt", "lat1-\xE4.csv", "lat1-\xE4.pdf"})
        ::unlink((folder + name).constData());
    ::rmdir((folder + "lat1-\xE4-pdf").constData());
}
#endif

TEST_F(Scoring, MoreThan255SolutionsAreCutAndSaid) {
    const std::string letters = Letters(300, 9);
    // 50 rows of 6 make the 300 letters, a size that has to be named with --table, since 18 by 6
    // is what is read without it.
    const QString key = WriteFile("gross.htm", QByteArray::fromStdString(Table(letters, 50, 6)));
    const QString sheet = Path("bogen.mrk");
    ProgramRun r = Cli({"--set-solutions", key, sheet, "--table", "50x6"});
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_EQ(r.Err(), "Aus „" + key + "“ wurden 300 Lösungen gelesen; genommen werden die ersten 255.\n");
    EXPECT_EQ(Read(sheet), Mrk("", letters.substr(0, 255), ""));
    // A text key stops at 255 by itself, and says so as well; so does a sheet's key.
    const QString text = WriteFile("lang.txt", QByteArray::fromStdString(letters));
    const QString other = WriteFile("anderer.mrk", Mrk("", letters, ""));
    // The target already holds the 255 letters of the first run, so the last check shows that
    // these keys are cut at the same place, and the message that the count before the cut is
    // reported.
    for (const QString& k : {text, other}) {
        r = Cli({"--set-solutions", k, sheet});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.Err(), "Aus „" + k + "“ wurden 300 Lösungen gelesen; genommen werden die ersten 255.\n");
        EXPECT_EQ(Read(sheet), Mrk("", letters.substr(0, 255), ""));
    }
    // --score says it of the key and of every answer file that was cut, one line each.
    const QString answers = WriteFile("ans0.txt", QByteArray::fromStdString(Letters(320, 3)));
    const QString fits = WriteFile("ans1.txt", QByteArray::fromStdString(Letters(200, 3)));
    // The key's message comes before that of the answers, and ans1.txt with its 200 letters gets
    // none. In the row both counts are 255, after the cut.
    r = Cli({"--score", text, answers, fits});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.Err(), "Aus „" + text + "“ wurden 300 Lösungen gelesen; genommen werden die ersten 255.\n" +
                           "Aus „" + answers +
                           "“ wurden 320 Antworten gelesen; genommen werden die ersten 255.\n");
    EXPECT_TRUE(r.Out().contains("\r\n" + answers + ",255,255,")) << r.Out().toStdString();
}

// A sheet written elsewhere in lower case scores as the window scores it, whose fields upper-case
// every letter: in --evaluate, --score, --pdf and as the key of --set-solutions.
TEST_F(Scoring, LowerCaseSheetsScoreAsInTheWindow) {
    // Bytes above 7F are included, as upper-casing limited to ASCII would miss them. ÿ and Ÿ are
    // FF and 9F, which no fixed distance connects.
    struct Case {
        std::string answers, solutions;
    } cases[] = {
        {"abc", "ABC"},           {"ABC", "abc"},
        {"aBcDe", "abcd*"},       {"\xE4\xF6\xFF", "\xC4\xD6\x9F"}, // äöÿ / ÄÖŸ
        {"\xB5\xDF", "\xB5\xDF"},                                   // µ and ß stay
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers + " / " + c.solutions);
        const QString sheet =
            WriteFile("klein" + QString::number(n++) + ".mrk", Mrk(c.answers, c.solutions, "x"));
        OpenOrNew(sheet);
        QCoreApplication::processEvents(); // the fields report what they took, as in the window
        EvaluateInWindow();
        QByteArray lines;
        for (const CWin1252String& line : Doc()->m_astrEvaluation.Lines())
            lines += QByteArray::fromStdString(line.Bytes()) + "\n";
        // The last line holds the result and is looked for in the PDF further down.
        const CWin1252String summary = Doc()->m_astrEvaluation.Lines().back();

        ProgramRun r = Cli({"--evaluate", sheet});
        EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
        // The window keeps its lines in Windows-1252 and the program prints UTF-8, so they are
        // converted before they are compared; the solutions outside ASCII would differ otherwise.
        EXPECT_EQ(r.out, FromAnsi(CWin1252View(std::string_view(lines.constData(), lines.size()))).toUtf8());

        // The same solutions, in lower case where the case has them so, now come from a separate
        // key sheet. The name is reused, each round overwriting the key of the last.
        const QString key = WriteFile("schluessel.mrk", Mrk("", c.solutions, ""));
        r = Cli({"--score", key, sheet});
        EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
        const QStringList rows = r.Out().split("\r\n");
        ASSERT_GE(rows.size(), 2);
        // Field 4, counted from 0, is "Richtig".
        EXPECT_EQ(rows[1].section(',', 4, 4).toInt(), View()->m_nPoints) << rows[1].toStdString();

        ProgramRun pdf = Cli({"--pdf", Path("klein.pdf"), sheet});
        EXPECT_EQ(pdf.exitCode, 0) << pdf.Err().toStdString();
        // Runs of white space in the line are reduced to single blanks, as the spacing in a text
        // taken from a PDF need not be that of the line.
        EXPECT_TRUE(PdfText(Path("klein.pdf")).contains(FromAnsi(summary).simplified())) << summary.Bytes();
    }
    // Guards against a comparison of zeros: the last pair is equal in both bytes, so the window
    // must have counted points.
    EXPECT_GT(View()->m_nPoints, 0);
}

TEST_F(Scoring, AFileThatCannotBeReadHasNoRowAndTheRunFails) {
    const QString key = WriteFile("k.txt", "ABCD");
    const QString a = WriteFile("a.txt", "ABCA");
    // A name outside Windows-1252 is still named as it is.
    const QString broken = WriteFile("kaputt-ł.mrk", QByteArray("\x09"
                                                                "AB",
                                                                3));
    const QString b = WriteFile("b.mrk", Mrk("ABCD", "", ""));
    const QString missing = Path("fehlt.txt");
    QDir().mkpath(Path("ordner.txt"));
    // The unreadable files stand between two good ones: b.mrk has to get its row although three
    // files before it failed, and the status is still 1.
    ProgramRun r = Cli({"--score", key, a, missing, broken, Path("ordner.txt"), b});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(r.out), "Datei,Antworten,Fragen,Gewertet,Richtig,Prozent,Note\r\n" + a +
                                            ",4,4,4,3,75.00,AUSREICHEND\r\n" + b +
                                            ",4,4,4,4,100.00,SEHR GUT\r\n");
    // One message for each, in the order of the files.
    const QString err = r.Err();
    // The places of the messages in stderr are compared, which checks their order without spelling
    // out the full text of the second one. That the first is at 0 shows that nothing was written
    // before it.
    const qsizetype first = err.indexOf("Kann die Datei '" + missing + "' nicht öffnen.\n");
    const qsizetype second =
        err.indexOf("Die Datei „" + QDir::toNativeSeparators(broken) + "“ kann nicht geöffnet werden.");
    const qsizetype third = err.indexOf("Kann die Datei '" + Path("ordner.txt") + "' nicht öffnen.\n");
    EXPECT_EQ(first, 0) << err.toStdString();
    EXPECT_GT(second, first) << err.toStdString();
    EXPECT_GT(third, second) << err.toStdString();
    EXPECT_TRUE(err.contains("kein gültiges MarkReckon-Dokument")) << err.toStdString();
    EXPECT_TRUE(err.endsWith("' nicht öffnen.\n")) << err.toStdString();
}

TEST_F(Scoring, CsvFileHoldsTheTableAndIsNeverAnInput) {
    const QString key = WriteFile("k.txt", "ABCD");
    const QString a = WriteFile("a.txt", "ABCA");
    // The table on standard output is the measure for the file, and for the named stream further
    // down.
    ProgramRun toStdout = Cli({"--score", key, a});
    ProgramRun toFile = Cli({"--score", key, a, "--csv", Path("noten.csv")});
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(Read(Path("noten.csv")), toStdout.out);
    // Replacing an answer file or the key by the table would lose it.
    for (const QString& input : {a, key}) {
        const QByteArray before = Read(input);
        ProgramRun r = Cli({"--score", key, a, "--csv", input});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.Err().contains("eine der Dateien, die gelesen werden")) << r.Err().toStdString();
        EXPECT_EQ(Read(input), before);
    }
    // A named stream is written into, as a PDF is.
#ifdef _WIN32
    ProgramRun named = Cli({"--score", key, a, "--csv", "-"});
#else
    ProgramRun named = Cli({"--score", key, a, "--csv", "/dev/stdout"});
#endif
    EXPECT_EQ(named.exitCode, 0) << named.Err().toStdString();
    EXPECT_EQ(named.out, toStdout.out);
    // The folder is not created for the table; the message names the file and then the reason.
    ProgramRun r = Cli({"--score", key, a, "--csv", Path("fehlt/noten.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.Err(), "Die CSV-Datei „" + QDir::toNativeSeparators(Path("fehlt/noten.csv")) +
                           "“ kann nicht geschrieben werden.\nDer Ordner existiert nicht.\n");
#ifndef _WIN32 // Windows has no device that is always full
    // A full disk behind standard output is no success.
    r = Cli({"--score", key, a}, {}, "/dev/full");
    // Every write to /dev/full fails with "no space left", so the run has to notice the failure at
    // the latest when it flushes its output.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.Err(), "Die Tabelle konnte nicht vollständig ausgegeben werden.\n");
#endif
}

// Each sheet as DIR/NAME.pdf; a name two answer files share is numbered, an input never replaced.
// QT_QPA_PLATFORM=xcb without a display would end any program that opened a window.
TEST_F(Scoring, PdfDirNamesOneFilePerSheet) {
    // x.txt exists in two folders, so its second PDF becomes x-2.pdf. w.pdf is an answer file that
    // lies in the output folder itself: its PDF has to step aside to w-2.pdf. The file z has no
    // extension to be replaced.
    const QString key = WriteFile("k.txt", "ABCD");
    QDir().mkpath(Path("eins"));
    QDir().mkpath(Path("zwei"));
    QDir().mkpath(Path("pdf"));
    const QString x1 = WriteFile("eins/x.txt", "ABCD");
    const QString x2 = WriteFile("zwei/x.txt", "ABCA");
    const QString y = WriteFile("y.mrk", Mrk("AAAA", "", ""));
    const QString z = WriteFile("z", "DCBA");
    const QString w = WriteFile("pdf/w.pdf", "ABDD");
    ProgramRun r =
        Cli({"--score", key, x1, x2, y, z, w, "--pdf-dir", Path("pdf")}, {{"QT_QPA_PLATFORM", "xcb"}});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_EQ(r.err, "");
    QStringList names = QDir(Path("pdf")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, QStringList({"w-2.pdf", "w.pdf", "x-2.pdf", "x.pdf", "y.pdf", "z.pdf"}));
    // Still the four letters and no PDF: the input was kept.
    EXPECT_EQ(Read(w), "ABDD");

    const QString page = PdfText(Path("pdf/x-2.pdf"));
    // Three of four belong to ABCA in zwei/x.txt, so the number went to the later of the two
    // arguments and not to the earlier.
    EXPECT_TRUE(page.contains("ERGEBNIS: 3 von 4 richtig (= 75.00%).")) << page.toStdString();
    EXPECT_TRUE(page.contains("Auswertung von 'x.txt'")) << page.toStdString();
}

// The table, written last, never takes the place of a sheet's PDF.
TEST_F(Scoring, PdfDirLeavesTheTablesNameToTheTable) {
    const QString key = WriteFile("k.txt", "ABCD");
    const QString y = WriteFile("y.txt", "ABCD");
    QDir().mkpath(Path("pdf"));
    // y.txt would get y.pdf, but that is the table's name. As the table is written last, its name
    // has to be set aside before the first PDF is named.
    ProgramRun r = Cli({"--score", key, y, "--pdf-dir", Path("pdf"), "--csv", Path("pdf/y.pdf")},
                       {{"QT_QPA_PLATFORM", "xcb"}});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_EQ(QDir(Path("pdf")).entryList(QDir::Files, QDir::Name), QStringList({"y-2.pdf", "y.pdf"}));
    EXPECT_TRUE(Read(Path("pdf/y.pdf")).startsWith("Datei,"));
    EXPECT_TRUE(PdfText(Path("pdf/y-2.pdf")).contains("Auswertung von 'y.txt'"));
}

#ifdef _WIN32 // names that differ only in case are one file there
// Two answer files whose names differ only in case get two PDFs, and the table keeps its own name.
TEST_F(Scoring, PdfNamesThatDifferOnlyInCaseAreNumbered) {
    const QString key = WriteFile("k.txt", "ABCD");
    QDir().mkpath(Path("eins"));
    QDir().mkpath(Path("zwei"));
    QDir().mkpath(Path("pdf"));
    const QString x1 = WriteFile("eins/X.txt", "ABCD");
    const QString x2 = WriteFile("zwei/x.txt", "ABCA");
    // X.txt takes X.pdf, which x.pdf would replace. The next name, x-2.pdf, is the table's X-2.PDF
    // in other letters, so the second sheet ends up as x-3.pdf.
    ProgramRun r = Cli({"--score", key, x1, x2, "--pdf-dir", Path("pdf"), "--csv", Path("pdf/X-2.PDF")});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    QStringList names = QDir(Path("pdf")).entryList(QDir::Files);
    // Sorted without regard to case, so that the order does not depend on how the folder lists its
    // files.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, QStringList({"X-2.PDF", "x-3.pdf", "X.pdf"}));
    EXPECT_TRUE(Read(Path("pdf/X-2.PDF")).startsWith("Datei,"));
    EXPECT_TRUE(Read(Path("pdf/X.pdf")).startsWith("%PDF-"));
    EXPECT_TRUE(Read(Path("pdf/x-3.pdf")).startsWith("%PDF-"));
}
#endif

TEST_F(Scoring, WrongArgumentsEndWithStatusTwo) {
    const QString key = WriteFile("k.txt", "ABCD");
    // Status 2 is for a command line that makes no sense, 1 for a command that was understood and
    // failed. a.txt and b.mrk were never written: the arguments are judged before any file is
    // opened, or the messages would be about missing files.
    struct Case {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"--score", key, "a.txt", "--table", "0x6"}, "„--table 0x6“ geht nicht"},
        {{"--score", key, "a.txt", "--group", "C"}, "„--group“ kennt nur die Gruppen A und B, nicht „C“."},
        {{"--score", key}, "„--score“ braucht die Lösungsdatei und mindestens eine Antwortdatei."},
        {{"--set-answers", "a.txt"}, "„--set-answers“ braucht zwei Dateien"},
        {{"--evaluate", "b.mrk", "--wer"}, "Unbekannte Option „--wer“."},
    };
    for (const Case& c : cases) {
        ProgramRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_TRUE(r.Err().startsWith("markreckon: " + QString::fromUtf8(c.message)))
            << r.Err().toStdString();
        EXPECT_TRUE(r.Err().endsWith("Weitere Informationen mit „markreckon --help“.\n"));
        EXPECT_EQ(r.out, "");
    }
    // --help wins over the files that --score lacks here, so this is no error and the text goes to
    // standard output.
    ProgramRun help = Cli({"--score", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word :
         {"--evaluate BOGEN.mrk", "--set-solutions LÖSUNG BOGEN.mrk", "--set-answers ANTWORTEN",
          "--score LÖSUNG ANTWORTEN...", "--group A|B", "--preliminary", "--rowwise", "--table ZxS",
          "--limit P", "--csv AUSGABE.csv", "--pdf-dir ORDNER", "markreckon --score loesungen.htm"})
        EXPECT_TRUE(QString::fromUtf8(help.out).contains(QString::fromUtf8(word))) << word;
}
} // namespace
