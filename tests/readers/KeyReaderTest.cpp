/*
 * Checks that a key file of each type turns into letters or into a message. The tests write small
 * files into a temporary folder, hand their paths to ReadKeyFile with the default scheme and some
 * choices, and compare the opened flag, the letters and the error text. The file name alone picks
 * the type of reading, which the first test pins down by itself.
 */
#include "ImportFixtures.h"
#include "tests/support/Win1252Bytes.h"

#include "base/Text.h"
#include "readers/KeyReader.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {
const char* const kNoData =
    "Es wurden keine Daten gefunden, die importiert werden könnten.\nWenn du versucht hast, eine HTML-Datei "
    "zu importieren,\nkönnte es sein, daß das Problem durch anpassen des Such-Schemas\nbehoben werden kann.";

// Messages come in Windows-1252 bytes while the literals here are UTF-8, so umlauts compare equal
// only after this conversion.
std::string Utf8(CWin1252View ansi) {
    return FromAnsi(ansi).toStdString();
}
} // namespace

// Only the last suffix of the file name counts, in upper or lower case; a folder's suffix does
// not. A name without a dot or with an unknown suffix is read as text.
TEST(KeyFileType, FollowsTheExtension) {
    struct Case {
        const char* name;
        KeyFileType type;
    } cases[] = {
        {"k.htm", KeyFileType::Html},         {"k.HTML", KeyFileType::Html},
        {"dir.htm/k.txt", KeyFileType::Text}, {"k.mrk", KeyFileType::Sheet},
        {"k.MRK", KeyFileType::Sheet},        {"k.csv", KeyFileType::Text},
        {"htm", KeyFileType::Text},           {"k.html.txt", KeyFileType::Text},
        {"k.mrk.htm", KeyFileType::Html},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFileTypeOf(QString::fromUtf8(c.name)), c.type) << c.name;
}

// Each type of file gives what its reading gives; the choices reach the scanner.
TEST(ReadKeyFile, ReadsEachTypeOfFile) {
    TempFiles files;
    const SearchScheme scheme = GetDefaultSearchScheme();
    // Questions 1-6 in a 2 x 3 table numbered down the columns; group B is the key read backwards.
    const QString html = files.Write("k.html", Table("ABCDE*", 2, 3));
    const QString text = files.Write("k.txt", "1 A\n2 b\n3 *\n4 E\n");
    // Each string follows its length byte: 2 and XY, then 3 and the key DAB. The literal is split
    // so that \x03 does not swallow DAB as hex digits, and the count of 9 takes in the zero bytes,
    // at which a plain C string would end.
    const QString sheet = files.Write("k.mrk", std::string("\x02XY\x03"
                                                           "DAB\x00",
                                                           9));
    struct Case {
        QString path;
        KeyChoices choices;
        std::string letters;
    } cases[] = {
        {html, {0, FALSE, TRUE, 2, 3}, "ABCDE*"},
        {html, {1, FALSE, TRUE, 2, 3}, "*EDCBA"},
        {html, {0, FALSE, FALSE, 2, 3}, "ACEBD*"}, // row by row as the page has it
        {text, {}, "A*E"},
        {text, {1, TRUE, FALSE, 1, 1}, "A*E"}, // the table settings mean nothing to text
        {sheet, {}, "DAB"},
    };
    for (const Case& c : cases) {
        KeyReading key = ReadKeyFile(c.path, scheme, c.choices);
        EXPECT_TRUE(key.bOpened) << c.path.toStdString();
        EXPECT_EQ(key.letters, c.letters) << c.path.toStdString();
        EXPECT_EQ(key.strError, "") << c.path.toStdString();
    }
}

TEST(ReadKeyFile, NothingFoundOrNothingToOpenSaysWhy) {
    TempFiles files;
    const SearchScheme scheme = GetDefaultSearchScheme();
    // A readable file without a key still counts as opened: a text with no capital letter, a group
    // B cell read for group A, a sheet whose second string has length 0.
    for (const QString& path : {files.Write("leer.txt", "abc 123\n"), files.Write("leer.htm", CellB("A")),
                                files.Write("leer.mrk", std::string("\x01"
                                                                    "A\x00\x00",
                                                                    4))}) {
        KeyReading key = ReadKeyFile(path, scheme, {});
        EXPECT_TRUE(key.bOpened) << path.toStdString();
        EXPECT_EQ(key.letters, "");
        EXPECT_EQ(Utf8(key.strError), kNoData) << path.toStdString();
    }
    const QString missing = files.Path("fehlt.htm");
    KeyReading key = ReadKeyFile(missing, scheme, {});
    EXPECT_FALSE(key.bOpened);
    EXPECT_EQ(Utf8(key.strError), "Kann die Datei '" + missing.toStdString() + "' nicht öffnen.");
    // The length byte announces five characters but two follow, so this sheet fails to open,
    // unlike the empty one above.
    KeyReading broken = ReadKeyFile(files.Write("kaputt.mrk", std::string("\x05"
                                                                          "AB",
                                                                          3)),
                                    scheme, {});
    EXPECT_FALSE(broken.bOpened);
    EXPECT_NE(Utf8(broken.strError).find("kann nicht geöffnet werden"), std::string::npos) << broken.strError;
}
