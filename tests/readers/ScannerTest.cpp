/*
 * Checks how solution letters are read from HTML tables and from plain text, comparing the scan of
 * a string in memory, the scan of a file and a separate reference scanner. Named cases fix the
 * expected letters, and the HTML ones run again with small read chunks. Two tests draw random
 * input from fixed seeds: one sets chunked reading against the in-memory scan, the other sets both
 * against the reference. The remaining tests cover the marker search, the letter of a single cell,
 * paths that must not be opened, and very long lines. Tests that write files each own a temporary
 * folder.
 */
#include "ImportFixtures.h"
#include "ReferenceScanner.h"
#include "tests/support/Win1252Bytes.h"

#include "readers/SearchSchemeStore.h"
#include "readers/SolutionScanner.h"

#include <gtest/gtest.h>
#include <random>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace importtest;

namespace {
// Takes marker and codons from the default scheme and leaves the table shape at the defaults of
// SolutionScanOptions, so a test that depends on another shape has to set it.
SolutionScanOptions Html(bool groupB = false, bool preliminary = false) {
    SearchScheme s = GetDefaultSearchScheme();
    SolutionScanOptions o;
    o.groupMarker = groupB ? s.strGroupB : s.strGroupA;
    o.startCodon = s.strStartCodon;
    o.stopCodon = s.strStopCodon;
    o.preliminary = preliminary ? TRUE : FALSE;
    return o;
}

// An unreadable file and a file without solutions both give an empty string, so a test that must
// tell them apart passes `opened`.
std::string ScanFile(const QString& path, const SolutionScanOptions& o, bool* opened = nullptr) {
    SolutionScanResult r = ScanSolutionFile(path.toStdString(), o);
    if (opened)
        *opened = r.opened;
    return r.letters.Bytes();
}
} // namespace

// The repeated-pattern cases need a correct restart after a partial match: in "abababac" the
// search for "ababac" fails at its sixth character, and the real match at 2 overlaps that attempt.
// Empty sought text is found at 0, even in empty text. \xC4 and \xE4 differ by the same bit as an
// ASCII case pair but must stay different.
TEST(FindNoCase, FindsTheFirstOccurrenceIgnoringAsciiCase) {
    struct Case {
        std::string text, sought;
        int expected;
    } cases[] = {
        {"Hello", "LL", 2},
        {"abc", "", 0},
        {"", "", 0},
        {"", "a", -1},
        {"abc", "abcd", -1},
        {"<TD BGCOLOR=\"#EBEBE6\"", "<td bgcolor=\"#ebebe6\"", 0},
        {"xx<td><td", "<TD>", 2},
        {"aaaaaab", "aaab", 3},
        {"abababac", "ababac", 2},
        {"\xC4rger", "\xE4rger", -1}, // umlauts are compared unchanged
        {"Gr\xFC\xDF"
         "e",
         "GR\xFC\xDF", 0},
        {"a\nb", "\nB", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNoCase(c.text, c.sought), c.expected) << c.text << " / " << c.sought;
}

TEST(FindNoCase, NearMissesOfALongMarkerStillFindTheRealOne) {
    std::string marker = GetDefaultSearchScheme().strGroupA.Bytes();
    // Differs from the marker in its last character only, so a comparison gets as far as possible
    // before it fails.
    std::string nearMiss = marker.substr(0, marker.size() - 1) + "x";
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += nearMiss;
    // Taken before the real marker is appended, so it is both the expected position and the length
    // of the text without a match.
    size_t at = text.size();
    text += marker;
    EXPECT_EQ(FindNoCase(text, marker), static_cast<int>(at));
    EXPECT_EQ(FindNoCase(text.substr(0, at), marker), -1);
}

// Only capital A to E and '*' count; other characters are skipped, so "xbC" gives C. With none
// left the result is a blank, or '*' when preliminary. The \xC1 literal is split from "E" because
// a hex escape would otherwise swallow the E as another digit.
TEST(GetSolutionLetter, TakesTheFirstSolutionCharacter) {
    struct Case {
        std::string cell;
        BOOL preliminary;
        char expected;
    } cases[] = {
        {"C", FALSE, 'C'},
        {"xbC", FALSE, 'C'},
        {"b", FALSE, ' '},
        {"b", TRUE, '*'},
        {"", FALSE, ' '},
        {"", TRUE, '*'},
        {"*A", FALSE, '*'},
        {"<b>A</b>", FALSE, 'A'},
        {"F", TRUE, '*'},
        {"\xC1"
         "E",
         FALSE, 'E'},
        {" 1 d ", FALSE, ' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSolutionLetter(c.cell, c.preliminary), c.expected) << c.cell;
}

// The name becomes part of the test's name, so it must be unique within the table and made of
// characters GoogleTest accepts there.
struct HtmlCase {
    const char* name;
    std::string html;
    SolutionScanOptions options;
    std::string expected;
};

// GoogleTest finds this overload through the namespace of HtmlCase, so the two must stay in the
// same one; otherwise failures would show the raw bytes of the struct.
void PrintTo(const HtmlCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlReading : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlReading, YieldsTheLettersOfTheTable) {
    const HtmlCase& c = GetParam();
    EXPECT_EQ(ScanSolutionHtml(c.html, c.options), c.expected);
    // Ties the reference to the hand-written expectations, since the random test further down
    // takes its results as the measure.
    EXPECT_EQ(reference::ScanHtml(c.html, c.options), c.expected) << "the reference disagrees with the case";
    TempFiles files;
    bool opened = false;
    EXPECT_EQ(ScanFile(files.Write("t.htm", c.html), c.options, &opened), c.expected);
    EXPECT_TRUE(opened);
}

namespace {
// Works on its own copy of the options and returns it, which lets a case be written as one
// expression. The change is a plain function pointer, so a lambda passed here cannot capture
// anything.
SolutionScanOptions With(SolutionScanOptions o, void (*change)(SolutionScanOptions&)) {
    change(o);
    return o;
}

// Changes ASCII letters only, the same range in which the marker search ignores case.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::vector<HtmlCase> HtmlCases() {
    const std::string a = GetDefaultSearchScheme().strGroupA.Bytes();
    const std::string b = GetDefaultSearchScheme().strGroupB.Bytes();
    // 300 cells are more than the 255 letters a text file may yield, so they show that HTML
    // reading has no such limit.
    std::string many;
    std::string manyExpected;
    for (int i = 0; i < 300; ++i) {
        char letter = "ABCDE*"[i % 6];
        many += CellA(std::string(1, letter));
        manyExpected += letter;
    }
    // Each start codon on a marked line opens a cell that runs to the next stop codon, so several
    // can share one stop: "<b>A</b>" follows one '>' and holds two more, giving the cells
    // "<b>A</b>", "A</b>" and "", hence "AA", or "AA*" when preliminary. A blank result adds no
    // letter. If no start codon follows the marker, the next line is searched instead and is used
    // up by that, which is why LookAheadLineIsConsumed gives one B and not two.
    return {
        {"GroupACell", CellA("C"), Html(), "C"},
        {"GroupBCellWithGroupA", CellB("C"), Html(), ""},
        {"GroupACellWithGroupB", CellA("C"), Html(true), ""},
        {"GroupBCellWithGroupB", CellB("C"), Html(true), "C"},
        {"BothGroupsInTurn", CellA("A") + CellB("B") + CellA("C") + CellB("D"), Html(), "AC"},
        {"BothGroupsInTurnGroupB", CellA("A") + CellB("B") + CellA("C") + CellB("D"), Html(true), "BD"},
        {"MarkerInCapitals", Upper(a) + ">C&nbsp;</TD>\n", Html(), "C"},
        {"LowerCaseLetterIsNoSolution", CellA("c"), Html(), ""},
        {"LowerCaseLetterPreliminary", CellA("c"), Html(false, true), "*"},
        {"MarkerAtLineEndLooksAhead", a + "\n>D&nbsp;</td>\n", Html(), "D"},
        {"LookAheadHappensOnce", a + "\nno codon here\n" + CellA("A"), Html(), "A"},
        {"LookAheadLineIsConsumed", a + "\n" + CellA("B"), Html(), "B"},
        {"LookAheadAtEndOfFile", a, Html(), ""},
        {"EmptyCell", CellA(""), Html(), ""},
        {"EmptyCellPreliminary", CellA(""), Html(false, true), "*"},
        {"NestedTag", CellA("<b>A</b>"), Html(), "AA"},
        {"NestedTagPreliminary", CellA("<b>A</b>"), Html(false, true), "AA*"},
        {"StartWithoutStop", a + ">C</td>\n&nbsp;\n", Html(), ""},
        {"StopOnlyOnNextLine", a + ">C\n&nbsp;</td>\n", Html(), ""},
        {"StartCodonsBeforeOneStop", a + ">>>B&nbsp;</td>\n", Html(), "BBB"},
        {"CellOfTheOtherGroupOnTheSameLine", a + ">A&nbsp;</td>" + b + ">B&nbsp;</td>\n", Html(), "ABB"},
        {"FirstMarkerOfTheLine", a + a + ">E&nbsp;</td>\n", Html(), "E"},
        {"CrLfLineEnds", a + ">A&nbsp;</td>\r\n" + a + "\r\n>B&nbsp;\r\n", Html(), "AB"},
        {"LoneCrIsPartOfTheLine", a + "\r>C&nbsp;\n", Html(), "C"},
        {"EmptyFile", "", Html(), ""},
        {"NoSolutionCharacters", "<html>\n<body>nothing</body>\n</html>\n", Html(), ""},
        {"HighBytesAreNoSolutions", a + ">\xC1\xC4&nbsp;\n", Html(), ""},
        {"NoLimitOfItsOwn", many, Html(), manyExpected},
        {"Columnwise2x3", CellA("A") + CellA("B") + CellA("C") + CellA("D") + CellA("E") + CellA("*"),
         With(Html(),
              [](SolutionScanOptions& o) {
                  // Letter i moves to (i % columns) * rows + i / columns. With 2 rows and 3
                  // columns, B at 1 goes to 2 and D at 3 goes to 1, so "ABCDE*" becomes "ADBEC*".
                  o.columnwise = TRUE;
                  o.tableRows = 2;
                  o.tableColumns = 3;
              }),
         "ADBEC*"},
        {"Columnwise2x3NotAPermutation", CellA("A") + CellA("B") + CellA("C") + CellA("D"),
         With(Html(),
              [](SolutionScanOptions& o) {
                  // With only four letters, C would go to 4, past the end, and is dropped. Nothing
                  // is moved to place 3, which keeps its D from the reading order, so D appears
                  // twice and C is lost.
                  o.columnwise = TRUE;
                  o.tableRows = 2;
                  o.tableColumns = 3;
              }),
         "ADBD"},
        {"ColumnwiseOff", CellA("A") + CellA("B") + CellA("C") + CellA("D"),
         With(Html(),
              [](SolutionScanOptions& o) {
                  // The shape alone changes nothing; the letters move only when columnwise is set
                  // too.
                  o.tableRows = 2;
                  o.tableColumns = 3;
              }),
         "ABCD"},
        {"ColumnwiseWithZeroColumnsKeepsReadingOrder", CellA("A") + CellA("B"),
         With(Html(),
              [](SolutionScanOptions& o) {
                  // Zero columns would mean dividing by zero when places are worked out, so the
                  // reading order has to stay.
                  o.columnwise = TRUE;
                  o.tableColumns = 0;
              }),
         "AB"},
        {"ColumnwiseWithZeroRows", CellA("A") + CellA("B") + CellA("C"),
         With(Html(),
              [](SolutionScanOptions& o) {
                  // With zero rows the target is just i / 2: A and B both go to 0, where the later
                  // B stays, and C goes to 1. Place 2 keeps its old C, giving "BCC".
                  o.columnwise = TRUE;
                  o.tableRows = 0;
                  o.tableColumns = 2;
              }),
         "BCC"},
        {"EmptyGroupMarkerMatchesEveryLine", ">A&nbsp;\nx>B&nbsp;\n",
         With(Html(), [](SolutionScanOptions& o) { o.groupMarker.clear(); }), "AB"},
        {"EmptyStopCodonGivesEmptyCells", CellA("A"),
         With(Html(false, true), [](SolutionScanOptions& o) { o.stopCodon.clear(); }), "**"},
        {"EmptyStartCodonFindsNothing", CellA("A") + CellA("B"),
         With(Html(false, true), [](SolutionScanOptions& o) { o.startCodon.clear(); }), ""},
        {"CodonsIgnoreCase", a + ">A&NBSP;</td>\n", Html(), "A"},
        {"CrOfTheLineEndIsNoStopCodon", a + ">A\r\n" + a + ">B\rC\n",
         With(Html(), [](SolutionScanOptions& o) { o.stopCodon = "\r"; }), "B"},
        {"CrOfTheLineEndIsNoStartCodon", a + "x\r\n>C&nbsp;\n" + a + "\r>D&nbsp;\n",
         With(Html(), [](SolutionScanOptions& o) { o.startCodon = "\r>"; }), "D"},
    };
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, HtmlReading, ::testing::ValuesIn(HtmlCases()),
                         [](const ::testing::TestParamInfo<HtmlCase>& c) {
                             return std::string(c.param.name);
                         });

// The file is read in chunks; with tiny ones every marker, codon and line end of the cases above
// lies across a chunk border somewhere.
TEST(ScanSolutionFile, EveryChunkBorderGivesTheSameLetters) {
    TempFiles files;
    for (const HtmlCase& c : HtmlCases()) {
        QString path = files.Write("t.htm", c.html);
        // One byte splits everything longer than a character, while the odd sizes move the borders
        // to different places in the same text.
        for (size_t chunk : {1, 2, 3, 4, 5, 7, 8, 13, 16, 31, 64}) {
            SolutionScanResult r = ScanSolutionFileInChunks(path.toStdString(), c.options, chunk);
            EXPECT_TRUE(r.opened);
            EXPECT_EQ(r.letters, c.expected) << c.name << ", chunks of " << chunk;
        }
    }
}

// One line of many chunks, read in pieces, gives the letters of the line read at once.
TEST(ScanSolutionFile, ALineInPiecesGivesTheLettersOfTheWholeLine) {
    std::mt19937 rng(1218);
    // Holds whole codons as well as halves such as "&nb" and "sp;", which form a stop codon only
    // when they happen to meet.
    const std::string units[] = {">", ">A", "&nbsp;", "&nb", "sp;", "b", "*", "<td>", "\r", " "};
    TempFiles files;
    for (int round = 0; round < 6; ++round) {
        SolutionScanOptions o = Html(false, round % 2 == 1);
        // The last two rounds use a longer start codon. Round 5 also has an empty stop codon,
        // which makes each cell empty; it still yields letters because odd rounds are preliminary
        // and an empty cell then counts as '*'.
        if (round >= 4) {
            o.startCodon = "<td>";
            o.stopCodon = round == 4 ? "sp;"_w1252 : ""_w1252;
        }
        std::string html = "x" + o.groupMarker.Bytes();
        // The line ends up longer than the largest chunk below, 65536 bytes, so it is read in
        // pieces at each size tried.
        while (html.size() < 300000)
            html += units[std::uniform_int_distribution<size_t>(0, std::size(units) - 1)(rng)];
        html += round % 3 == 0 ? "\r\n" : "\n";
        const std::string whole = ScanSolutionHtml(html, o).Bytes();
        // Two empty results would agree without proving anything.
        ASSERT_FALSE(whole.empty());
        QString path = files.Write("long.htm", html);
        for (size_t chunk : {7, 64, 4096, 65536})
            EXPECT_EQ(ScanSolutionFileInChunks(path.toStdString(), o, chunk).letters, whole)
                << "round " << round << ", chunks of " << chunk;
    }
}

// The table is written row by row but numbered down the columns, so the second group A cell read
// belongs to question 19 and must move from place 1 to 18. Only columnwise is set, so the test
// also relies on the default shape being 18 rows by 6 columns. The group B key is the same key
// backwards.
TEST(HtmlReading, FullTableNumberedDownTheColumns) {
    std::string key;
    for (int q = 0; q < 108; ++q)
        key += "ABCDE*"[(q * 7) % 6];
    SolutionScanOptions o = Html();
    o.columnwise = TRUE;
    EXPECT_EQ(ScanSolutionHtml(Table(key, 18, 6), o), key);
    o.groupMarker = GetDefaultSearchScheme().strGroupB;
    EXPECT_EQ(ScanSolutionHtml(Table(key, 18, 6), o), std::string(key.rbegin(), key.rend()));
}

struct TextCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextReading : public ::testing::TestWithParam<TextCase> {};

// Unusable characters leave no gap: in FourItems the 'b' is skipped and '*' follows A directly. At
// most 255 letters are kept, and the byte limit applies separately, so a letter after 2048 other
// bytes is not seen.
TEST_P(TextReading, TakesSolutionCharactersOfTheFirst2048Bytes) {
    const TextCase& c = GetParam();
    EXPECT_EQ(ScanSolutionText(c.bytes), c.expected);
    // The HTML marker and codons stay set, which shows that they have no effect once textFile is
    // on.
    SolutionScanOptions o = Html();
    o.textFile = TRUE;
    o.columnwise = TRUE; // never applies to text files
    o.tableRows = 2;
    o.tableColumns = 3;
    TempFiles files;
    bool opened = false;
    EXPECT_EQ(ScanFile(files.Write("t.txt", c.bytes), o, &opened), c.expected);
    EXPECT_TRUE(opened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextReading,
    ::testing::Values(TextCase{"FourItems", "1 A\n2 b\n3 *\n4 E\n", "A*E"}, TextCase{"Empty", "", ""},
                      TextCase{"NothingUsable", "1 a\n2 f\n3 Z 9\n", ""},
                      TextCase{"ThreeHundredLetters", std::string(300, 'B'), std::string(255, 'B')},
                      TextCase{"LastByteCounts", std::string(2047, '.') + "A", "A"},
                      TextCase{"ByteAfterTheLimit", std::string(2048, '.') + "A", ""},
                      TextCase{"CrLfCountsOnce",
                               [] {
                                   std::string s;
                                   // These are 3000 bytes in the file but 1500 when a CR LF pair
                                   // counts once, so the C after them is still within the limit.
                                   for (int i = 0; i < 1500; ++i)
                                       s += "\r\n";
                                   return s + "C";
                               }(),
                               "C"},
                      TextCase{"LoneCrCounts", std::string(2048, '\r') + "D", ""},
                      TextCase{"NotRearranged", "ABCDEA", "ABCDEA"},
                      TextCase{"CommaSeparated", "A;B;C,D,E;*", "ABCDE*"}),
    [](const ::testing::TestParamInfo<TextCase>& c) { return std::string(c.param.name); });

TEST(ScanSolutionFile, WhatCannotBeReadIsNotOpened) {
    TempFiles files;
    files.Write("keep.txt", "A");
    // Starts as true so that the first check fails if the scan does not report a result.
    bool opened = true;
    SolutionScanOptions html = Html();
    SolutionScanOptions text = Html();
    text.textFile = TRUE;
    for (const SolutionScanOptions& o : {html, text}) {
        EXPECT_EQ(ScanFile(files.Path("missing.htm"), o, &opened), "");
        EXPECT_FALSE(opened);
        EXPECT_EQ(ScanFile(files.Path(""), o, &opened), ""); // the folder itself
        EXPECT_FALSE(opened);
    }
#ifdef _WIN32
    // A device would be read without end.
    EXPECT_EQ(ScanFile(QStringLiteral("NUL"), text, &opened), "");
    EXPECT_FALSE(opened);
#else
    // A pipe would block the open until a writer comes; it is refused instead.
    QString fifo = files.Path("pipe");
    // Nothing ever opens the pipe for writing, so a blocking open would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(ScanFile(fifo, html, &opened), "");
    EXPECT_FALSE(opened);
    EXPECT_EQ(ScanFile("/dev/zero", text, &opened), "");
    EXPECT_FALSE(opened);
#endif
}

TEST(ScanSolutionFile, LinesLongerThanTheReadChunk) {
    TempFiles files;
    std::string a = GetDefaultSearchScheme().strGroupA.Bytes();
    // Cells on both sides of chunk borders and one line of several megabytes.
    std::string html;
    std::string expected;
    for (int i = 0; i < 40000; ++i) {
        html += CellA(std::string(1, "ABCDE"[i % 5]));
        expected += "ABCDE"[i % 5];
    }
    // Puts megabytes both before the marker and between the marker and its start codon, so the
    // state of the line has to survive across many chunks.
    html += std::string(3 * 1024 * 1024, 'x') + a + std::string(1024 * 1024, ' ') + ">C&nbsp;\n";
    expected += "C";
    // Adds nothing to the expected letters, because there is no next line to search.
    html += a; // a last line without a line end, looking ahead past the end
    EXPECT_EQ(ScanFile(files.Write("big.htm", html), Html()), expected);
}

// Inputs that would make a naive scan quadratic; the letters must still be exactly those of the
// step-by-step reading.
TEST(ScanSolutionFile, HostileLinesGiveTheDescribedLetters) {
    const std::string a = GetDefaultSearchScheme().strGroupA.Bytes();
    // At two million characters, work that grows with the square of the line length would take far
    // too long to go unnoticed.
    const size_t n = 2 * 1024 * 1024;
    // In StartCodonsThenOneStop each of the n start codons reaches the same stop and finds the
    // same A, so n letters are due and the cells cannot be merged into one.
    // StopPrefixesWithoutStop repeats a stop codon lacking its last character, so no cell ever
    // ends.
    struct Case {
        const char* name;
        std::string html;
        std::string expected;
    } cases[] = {
        {"StartCodonsWithoutStop", a + std::string(n, '>') + "\n", ""},
        {"StartCodonsThenOneStop", a + std::string(n, '>') + "A&nbsp;\n", std::string(n, 'A')},
        {"StartCodonsThenStopWithoutLetter", a + std::string(n, '>') + "&nbsp;\n", ""},
        {"NearMissMarkers",
         [&] {
             std::string s;
             std::string miss = a.substr(0, a.size() - 1);
             while (s.size() < n)
                 s += miss;
             return s + "\n";
         }(),
         ""},
        {"StopPrefixesWithoutStop",
         a +
             [&] {
                 std::string s;
                 while (s.size() < n)
                     s += ">&nbsp";
                 return s;
             }() +
             "\n",
         ""},
    };
    TempFiles files;
    for (const Case& c : cases) {
        EXPECT_EQ(ScanSolutionHtml(c.html, Html()), c.expected) << c.name;
        EXPECT_EQ(ScanFile(files.Write("hostile.htm", c.html), Html()), c.expected) << c.name;
    }
}

// Random small files and schemes over a tiny alphabet hit the corners that tables of cases miss.
TEST(HtmlReading, AgreesWithTheStepByStepReading) {
    std::mt19937 rng(20261218);
    const std::string alphabet = "<>&aAbB*C\n\r x";
    // The length may be zero, so empty markers, codons and files turn up as well.
    auto pick = [&](size_t maxLen, const std::string& from) {
        std::string s;
        size_t len = std::uniform_int_distribution<size_t>(0, maxLen)(rng);
        for (size_t i = 0; i < len; ++i)
            s += from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
        return s;
    };
    TempFiles files;
    for (int round = 0; round < 4000; ++round) {
        SolutionScanOptions o;
        // Marker and codons are drawn from overlapping characters in both cases, so they can match
        // inside one another and differ from the text in case only.
        o.groupMarker = W(pick(3, "<aAb "));
        o.startCodon = W(pick(2, "<>aA&"));
        o.stopCodon = W(pick(3, "&>bB "));
        o.preliminary = round % 2 ? TRUE : FALSE;
        o.columnwise = round % 3 == 0 ? TRUE : FALSE;
        // Includes -1 and 0, so shapes that are no real table are compared too.
        o.tableRows = std::uniform_int_distribution<int>(-1, 5)(rng);
        o.tableColumns = std::uniform_int_distribution<int>(-1, 5)(rng);
        std::string html = pick(60, alphabet);
        ASSERT_EQ(ScanSolutionHtml(html, o), reference::ScanHtml(html, o))
            << "file [" << html << "] marker [" << o.groupMarker << "] start [" << o.startCodon << "] stop ["
            << o.stopCodon << "]";
        // Writing files is slow, so only one round in twenty goes through the disk.
        if (round % 20 == 0) {
            QString path = files.Write("r.htm", html);
            ASSERT_EQ(ScanFile(path, o), reference::ScanHtml(html, o));
            // Runs through the sizes 1 to 9 in turn: round 0 uses 1, round 160 uses 9 and round
            // 180 starts again at 1.
            size_t chunk = 1 + static_cast<size_t>(round / 20) % 9;
            ASSERT_EQ(ScanSolutionFileInChunks(path.toStdString(), o, chunk).letters,
                      reference::ScanHtml(html, o))
                << "file [" << html << "] in chunks of " << chunk;
        }
    }
}
