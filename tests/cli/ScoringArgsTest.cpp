/*
 * Checks how a command line becomes a CScoringArgs, without touching a file, so the names used
 * here need not exist. IsScoringCommand first tells whether the arguments hold a scoring command
 * at all. ParseScoringArgs then collects the command, the files in their order and the options, or
 * leaves a message in m_strError, which makes IsValid false. The tests cover recognition, values
 * and defaults, and the wording of the errors.
 */
#include "cli/ScoringArgs.h"

#include <gtest/gtest.h>

namespace {
// Decodes as UTF-8, the encoding the literals are compared in throughout these tests.
QStringList Args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}
} // namespace

// The command may stand behind a file name. After "--" the same word is a file, and a longer word
// such as "--scores" does not match by its beginning.
TEST(ScoringArgs, RecognisesTheCommandsBeforeTheEndOfOptions) {
    EXPECT_TRUE(IsScoringCommand(Args({"bogen.mrk", "--evaluate"})));
    EXPECT_TRUE(IsScoringCommand(Args({"--score", "k.htm", "a.txt"})));
    EXPECT_FALSE(IsScoringCommand(Args({"--", "--score"})));
    EXPECT_FALSE(IsScoringCommand(Args({"--pdf", "x.pdf", "bogen.mrk"})));
    EXPECT_FALSE(IsScoringCommand(Args({"--scores"})));
}

TEST(ScoringArgs, TakesFilesAndOptionsInAnyOrder) {
    // Values come both as the next argument and after an equals sign. The "b" in front of the
    // command belongs to --group and must not end up among the files.
    CScoringArgs a = ParseScoringArgs(
        Args({"--group", "b", "k.htm", "--score", "a.txt", "--table=2x3", "--rowwise", "--preliminary",
              "--limit", "17", "--csv=out.csv", "--pdf-dir", "pdf", "--", "--seltsam.txt"}));
    ASSERT_TRUE(a.IsValid()) << a.m_strError.toStdString();
    EXPECT_EQ(a.m_nCommand, CScoringArgs::Score);
    // Order matters here, as the first file is the key. The last name begins with dashes and is a
    // file because it follows "--".
    EXPECT_EQ(a.m_astrFiles, Args({"k.htm", "a.txt", "--seltsam.txt"}));
    // Groups are numbered from 0, so B is 1, and the lower-case letter is accepted.
    EXPECT_EQ(a.m_choices.nGroup, 1);
    EXPECT_EQ(a.m_choices.nTableRows, 2);
    EXPECT_EQ(a.m_choices.nTableColumns, 3);
    EXPECT_EQ(a.m_choices.bColumnwise, FALSE);
    EXPECT_EQ(a.m_choices.bPreliminary, TRUE);
    EXPECT_EQ(a.m_nPassLimit, 17);
    EXPECT_EQ(a.m_strCsvPath, "out.csv");
    EXPECT_EQ(a.m_strPdfDir, "pdf");
    EXPECT_FALSE(a.m_bExtraColumns);

    CScoringArgs g =
        ParseScoringArgs(Args({"--stats=s.csv", "--score", "k.htm", "a.txt", "--extra-columns",
                               "--consensus-key", "k.txt", "--stats-pdf", "g.pdf", "--mark-below=70"}));
    ASSERT_TRUE(g.IsValid()) << g.m_strError.toStdString();
    EXPECT_EQ(g.m_astrFiles, Args({"k.htm", "a.txt"}));
    EXPECT_EQ(g.m_strStatsPath, "s.csv");
    EXPECT_EQ(g.m_strConsensusPath, "k.txt");
    EXPECT_EQ(g.m_strStatsPdfPath, "g.pdf");
    EXPECT_TRUE(g.m_bExtraColumns);
    EXPECT_EQ(g.m_nMarkBelow, 70);
    // Looks back at the first command line, which had no --mark-below, for the default of 50.
    EXPECT_EQ(a.m_nMarkBelow, 50);

    // The defaults are the dialog's: group A, column-wise, 18 x 6, not preliminary.
    CScoringArgs d = ParseScoringArgs(Args({"--set-solutions", "k.htm", "s.mrk"}));
    ASSERT_TRUE(d.IsValid());
    EXPECT_EQ(d.m_choices.nGroup, 0);
    EXPECT_EQ(d.m_choices.bColumnwise, TRUE);
    EXPECT_EQ(d.m_choices.bPreliminary, FALSE);
    EXPECT_EQ(d.m_choices.nTableRows, 18);
    EXPECT_EQ(d.m_choices.nTableColumns, 6);
    // No limit is an empty optional, which keeps it apart from a limit of 0.
    EXPECT_FALSE(d.m_nPassLimit.has_value());
}

// An argument after an option that needs a value is taken as that value even when it begins with a
// dash: "--table -1x6" is refused as a table size and not as an unknown option. A missing value,
// an empty one after the equals sign and an impossible one are all errors, and so is an option
// that belongs to another command.
TEST(ScoringArgs, WrongArgumentsAreNamed) {
    struct Case {
        std::initializer_list<const char*> args;
        // The beginning of the message. Some entries stop before its end, so the details that
        // follow can change without touching this table.
        const char* message;
    } cases[] = {
        {{"--score", "k.htm", "a.txt", "--gibts-nicht"}, "Unbekannte Option „--gibts-nicht“."},
        {{"--score", "k.htm"}, "„--score“ braucht die Lösungsdatei und mindestens eine Antwortdatei."},
        {{"--evaluate"}, "„--evaluate“ braucht den Namen eines Bogens (.mrk)."},
        {{"--evaluate", "a.mrk", "b.mrk"}, "„--evaluate“ nimmt nur einen Bogen; „b.mrk“ ist zu viel."},
        {{"--set-solutions", "k.htm"},
         "„--set-solutions“ braucht zwei Dateien: die Lösungsdatei und den Bogen"},
        {{"--set-answers", "a.txt", "s.mrk", "t.mrk"},
         "„--set-answers“ nimmt nur zwei Dateien; „t.mrk“ ist zu viel."},
        {{"--score", "k.htm", "a.txt", "--table", "0x6"}, "„--table 0x6“ geht nicht"},
        {{"--score", "k.htm", "a.txt", "--table", "18x101"}, "„--table 18x101“ geht nicht"},
        {{"--score", "k.htm", "a.txt", "--table", "18"}, "„--table 18“ geht nicht"},
        {{"--score", "k.htm", "a.txt", "--table", "-1x6"}, "„--table -1x6“ geht nicht"},
        {{"--score", "k.htm", "a.txt", "--table"}, "„--table“ braucht die Größe der Tabelle"},
        {{"--score", "k.htm", "a.txt", "--group", "C"},
         "„--group“ kennt nur die Gruppen A und B, nicht „C“."},
        {{"--score", "k.htm", "a.txt", "--group"}, "„--group“ braucht die Gruppe: A oder B."},
        {{"--score", "k.htm", "a.txt", "--limit", "32001"}, "„--limit“ braucht die Bestehensgrenze"},
        {{"--score", "k.htm", "a.txt", "--limit", "12.5"}, "„--limit“ braucht die Bestehensgrenze"},
        {{"--score", "k.htm", "a.txt", "--csv"}, "„--csv“ braucht den Namen der CSV-Datei."},
        {{"--score", "k.htm", "a.txt", "--pdf-dir="}, "„--pdf-dir“ braucht den Namen eines Ordners."},
        {{"--score", "k.htm", "a.txt", "--preliminary=ja"}, "„--preliminary“ nimmt keinen Wert."},
        {{"--evaluate", "s.mrk", "--group", "A"}, "„--group“ gilt nur für --set-solutions und --score"},
        {{"--set-answers", "a.txt", "s.mrk", "--rowwise"},
         "„--rowwise“ gilt nur für --set-solutions und --score"},
        {{"--set-solutions", "k.htm", "s.mrk", "--csv", "o.csv"},
         "„--csv“ gilt nur für --score, nicht für --set-solutions."},
        {{"--score", "k.htm", "a.txt", "--evaluate"},
         "„--score“ und „--evaluate“ können nicht zusammen angegeben werden."},
        {{"--score", "k.htm", "a.txt", "--pdf", "x.pdf"}, "Unbekannte Option „--pdf“."},
        {{"--score", "", "a.txt"}, "Ein leerer Dateiname ist nicht möglich."},
        {{"--score", "k.htm", "a.txt", "--stats"},
         "„--stats“ braucht den Namen der Datei, in die geschrieben wird."},
        {{"--score", "k.htm", "a.txt", "--consensus-key="},
         "„--consensus-key“ braucht den Namen der Datei, in die geschrieben wird."},
        {{"--score", "k.htm", "a.txt", "--extra-columns=ja"}, "„--extra-columns“ nimmt keinen Wert."},
        {{"--score", "k.htm", "a.txt", "--stats-pdf", "-"},
         "„--stats-pdf -“ geht nicht: die Standardausgabe"},
        {{"--score", "k.htm", "a.txt", "--mark-below", "101"},
         "„--mark-below“ braucht den Anteil richtig in Prozent"},
        {{"--score", "k.htm", "a.txt", "--mark-below=4.5"},
         "„--mark-below“ braucht den Anteil richtig in Prozent"},
        {{"--set-solutions", "k.htm", "s.mrk", "--stats-pdf", "g.pdf"},
         "„--stats-pdf“ gilt nur für --score, nicht für --set-solutions."},
    };
    for (const Case& c : cases) {
        CScoringArgs a = ParseScoringArgs(Args(c.args));
        // Printing the wanted message tells which entry failed, since the loop has no other trace.
        EXPECT_FALSE(a.IsValid()) << c.message;
        // A prefix comparison; on failure both texts are shown, as a bare false would not tell
        // them apart.
        EXPECT_TRUE(a.m_strError.startsWith(QString::fromUtf8(c.message)))
            << "got: " << a.m_strError.toStdString() << "\nwant: " << c.message;
    }
}
