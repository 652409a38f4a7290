/*
 * Checks the text layer of base/ with tables of inputs and their expected bytes: formatting with
 * and without a German locale, conversion between Unicode and Windows-1252, upper-casing, and the
 * string table with its fallbacks. The tests share no fixture, but two of them change state of the
 * whole process, the C locale and the string table's filter, and set it back at their end.
 * Expected values are mostly written as raw bytes, so that they don't depend on the conversion
 * under test.
 */
#include "base/Text.h"
#include "base/StringTable.h"
#include "tests/support/GermanLocale.h"
#include "tests/support/Win1252Bytes.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {
struct FormatCase {
    const char* format;
    std::vector<FmtArg> args;
    const char* expected;
};

TEST(Sprintf, PrintfSubset) {
    const FormatCase cases[] = {
        {"%3i  %c", {7, 'A'}, "  7  A"},
        {"%3i", {255}, "255"},
        {"%1.2f%%", {59.0551181}, "59.06%"},
        {"%5.2f", {6.5}, " 6.50"},
        {"%5.2f", {100.0}, "100.00"},
        {"%1.2f", {0.0}, "0.00"},
        {"%1.2f", {2.0 / 3.0 * 100.0}, "66.67"},
        {"%i von %i", {-3, 12}, "-3 von 12"},
        {"'%s' fehlt", {"a%sb"_w1252}, "'a%sb' fehlt"}, // outside text is never a format
        {"%d", {}, ""},                                 // missing argument prints nothing
        {"%s", {42}, ""},                               // mismatched argument prints nothing
        {"100%", {}, "100%"},
        {"%-4s|", {"ab"_w1252}, "ab  |"},
        {"%03d", {7}, "007"},
    };
    // The brace list after the format has its length fixed in the source, so each number of
    // arguments has a call of its own. A row with three arguments would reach the default branch
    // and lose its third.
    for (const FormatCase& c : cases) {
        CWin1252String out;
        const CWin1252String format = W(c.format);
        switch (c.args.size()) {
        case 0:
            out = Sprintf(format, {});
            break;
        case 1:
            out = Sprintf(format, {c.args[0]});
            break;
        default:
            out = Sprintf(format, {c.args[0], c.args[1]});
            break;
        }
        EXPECT_EQ(out, c.expected) << c.format;
    }
}

TEST(Sprintf, PointUnderGermanLocale) {
    // Copied into a string at once: a later setlocale may overwrite the text its pointer leads to.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, GermanLocaleName()), nullptr) << "./test.sh generates de_DE.UTF-8";
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(",")) << "the German locale is not active";
    EXPECT_EQ(Sprintf("%1.2f", {33.333}), "33.33");
    EXPECT_EQ(FormatFixed(91.1949, 2), "91.19");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Ansi, Windows1252RoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(W(all))), all);
    // The emoji is two UTF-16 units in the QString and still becomes a single question mark.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Lösung € Ж 😀")), std::string("L\xF6sung \x80 ? ?"));
}

// Each character written as UTF-8 source text, the byte it stands for, and the code point the
// byte reads back as.
TEST(Ansi, LiteralsAreConvertedWhileCompiling) {
    struct LiteralCase {
        CWin1252View literal;
        const char* bytes;
        char16_t unicode;
    };
    constexpr LiteralCase cases[] = {
        {"ü"_w1252, "\xFC", 0x00FC}, {"ß"_w1252, "\xDF", 0x00DF}, {"–"_w1252, "\x96", 0x2013},
        {"€"_w1252, "\x80", 0x20AC}, {"Ü"_w1252, "\xDC", 0x00DC}, {"A"_w1252, "A", 0x0041},
    };
    for (const LiteralCase& c : cases) {
        EXPECT_EQ(c.literal, c.bytes);
        EXPECT_EQ(FromAnsi(c.literal), QString(QChar(c.unicode)));
        EXPECT_EQ(ToAnsi(QString(QChar(c.unicode))), c.bytes);
    }
    // Twelve characters are twelve bytes here; in UTF-8 the same text takes 17, as ö needs two
    // bytes and – and € three each.
    static_assert("Lösung – 5 €"_w1252.size() == 12);
    EXPECT_EQ("Lösung – 5 €"_w1252, "L\xF6sung \x96 5 \x80");
    // An ASCII literal needs no suffix and stays as it is.
    EXPECT_EQ(CWin1252View("ASCII"), "ASCII");
}

// Bytes upper-cased as the answer field upper-cases their characters, byte for byte.
TEST(Ansi, UpperCaseOfBytesIsTheFieldsUpperCase) {
    CWin1252String all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(UpperCaseAnsi(all), ToAnsi(UpperCaseAnsi(FromAnsi(all))));
    // ÿ goes from FF to 9F, not by the usual distance of 20 hex. µ and ß stay, as their Unicode
    // capitals have no single byte in Windows-1252.
    EXPECT_EQ(UpperCaseAnsi(CWin1252String("abc*äÿµß"_w1252)), "ABC*ÄŸµß"_w1252);
}

TEST(StringTable, LoadsTextOrFallback) {
    EXPECT_EQ(LoadString(61446, "x"), "Fehler");
    EXPECT_EQ(LoadString(61448, "x"),
              ToAnsi(QString::fromUtf8(
                  "Du hast keine Datei ausgewählt, aus der die Daten importiert werden sollen.")));
    CWin1252String out;
    EXPECT_FALSE(LoadString(1, out));
    EXPECT_EQ(LoadString(1, "Ersatz"), "Ersatz");
    // An id for which the filter returns true counts as missing, so the caller's fallback comes
    // back instead of "Fehler".
    SetStringTableFilter([](UINT id) { return id == 61446; });
    EXPECT_EQ(LoadString(61446, "Fehler!"), "Fehler!");
    SetStringTableFilter({});
}
} // namespace
