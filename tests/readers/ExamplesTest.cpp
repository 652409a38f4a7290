// The sample files in examples/ read as examples/README.md says, so that they cannot rot; a new
// sample file needs a row here.
#include "core/MarkReckonDoc.h"
#include "readers/AnswerLetters.h"
#include "readers/KeyReader.h"
#include "readers/SearchSchemeStore.h"
#include "readers/SolutionScanner.h"
#include "tests/support/Win1252Bytes.h"

#include <QDir>
#include <gtest/gtest.h>
#include <set>

namespace {
QString Examples() {
    return QStringLiteral(MARKRECKON_EXAMPLES);
}

std::string Path(const char* name) {
    return QDir(Examples()).filePath(QString::fromLatin1(name)).toStdString();
}

// The options the import dialog builds for the shipped search scheme.
SolutionScanOptions Html(bool groupB, bool preliminary) {
    KeyChoices choices;
    choices.nGroup = groupB ? 1 : 0;
    choices.bPreliminary = preliminary ? TRUE : FALSE;
    return KeyScanOptions(GetDefaultSearchScheme(), choices, FALSE);
}

CWin1252String Scan(const char* name, const SolutionScanOptions& o) {
    SolutionScanResult r = ScanSolutionFile(Path(name), o);
    EXPECT_TRUE(r.opened) << name;
    return r.letters;
}

// Question numbers (from 1) that hold '*'.
std::set<size_t> Stars(CWin1252View letters) {
    std::set<size_t> stars;
    for (size_t i = 0; i < letters.size(); ++i)
        if (letters[i] == '*')
            stars.insert(i + 1);
    return stars;
}

std::set<size_t> Range(size_t from, size_t to) {
    std::set<size_t> r;
    for (size_t q = from; q <= to; ++q)
        r.insert(q);
    return r;
}

TEST(Examples, SolutionTableGivesBothGroups) {
    const CWin1252String a = Scan("loesungen.htm", Html(false, false));
    EXPECT_EQ(a.size(), 108u);
    EXPECT_EQ(a.substr(0, 10), "CBDAAEACEA");
    EXPECT_EQ(Stars(a), (std::set<size_t>{41, 78}));
    const CWin1252String b = Scan("loesungen.htm", Html(true, false));
    EXPECT_EQ(b.size(), 108u);
    EXPECT_EQ(b.substr(0, 10), "CCDAECEADC");
}

TEST(Examples, TextSolutionsAreGroupA) {
    SolutionScanOptions text;
    text.textFile = TRUE;
    EXPECT_EQ(Scan("loesungen.txt", text), Scan("loesungen.htm", Html(false, false)));
}

TEST(Examples, ProvisionalTableNeedsTheProvisionalReading) {
    const CWin1252String provisional = Scan("loesungen-vorlaeufig.htm", Html(false, true));
    EXPECT_EQ(provisional.size(), 108u);
    // The three open questions, the eight empty cells at the end, and 41 and 78 as in the final table.
    std::set<size_t> expected = Range(101, 108);
    expected.insert({13, 41, 58, 78, 89});
    EXPECT_EQ(Stars(provisional), expected);
    // Without it the empty cells are dropped and the order no longer holds.
    const CWin1252String plain = Scan("loesungen-vorlaeufig.htm", Html(false, false));
    EXPECT_LT(plain.size(), provisional.size());
}

TEST(Examples, AnswerFileHasTwoUnansweredQuestions) {
    std::optional<std::string> head = ReadAnswerFileHead(QString::fromStdString(Path("antworten.txt")));
    ASSERT_TRUE(head);
    const CWin1252String answers = CollectAnswerLetters(*head);
    EXPECT_EQ(answers.size(), 108u);
    EXPECT_EQ(Stars(answers).size(), 2u);
}

TEST(Examples, SampleSheetOpens) {
    CMarkReckonDoc doc;
    QString error;
    ASSERT_TRUE(doc.OnOpenDocument(QString::fromStdString(Path("beispiel.mrk")), &error))
        << error.toStdString();
    EXPECT_FALSE(doc.m_data.m_strAnswers.empty());
    EXPECT_FALSE(doc.m_data.m_strSolutions.empty());
}

TEST(Examples, EverySampleHasARowHere) {
    const QStringList known = {
        "README.md",    "beispiel.mrk", "antworten.txt", "loesungen.htm", "loesungen-vorlaeufig.htm",
        "loesungen.txt"};
    const QStringList present = QDir(Examples()).entryList(QDir::Files);
    ASSERT_FALSE(present.isEmpty()) << Examples().toStdString();
    for (const QString& file : present)
        EXPECT_TRUE(known.contains(file)) << file.toStdString() << " is read by no test";
}
} // namespace
