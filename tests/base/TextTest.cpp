#include "base/Text.h"
#include "base/StringTable.h"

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
        {"'%s' fehlt", {std::string("a%sb")}, "'a%sb' fehlt"}, // outside text is never a format
        {"%d", {}, ""},                                        // missing argument prints nothing
        {"%s", {42}, ""},                                      // mismatched argument prints nothing
        {"100%", {}, "100%"},
        {"%-4s|", {std::string("ab")}, "ab  |"},
        {"%03d", {7}, "007"},
    };
    for (const FormatCase& c : cases) {
        std::string out;
        switch (c.args.size()) {
        case 0:
            out = Sprintf(c.format, {});
            break;
        case 1:
            out = Sprintf(c.format, {c.args[0]});
            break;
        default:
            out = Sprintf(c.format, {c.args[0], c.args[1]});
            break;
        }
        EXPECT_EQ(out, c.expected) << c.format;
    }
}

TEST(Sprintf, PointUnderGermanLocale) {
    std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "./test.sh generates de_DE.UTF-8";
    EXPECT_EQ(Sprintf("%1.2f", {33.333}), "33.33");
    EXPECT_EQ(FormatFixed(91.1949, 2), "91.19");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Ansi, Windows1252RoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
    EXPECT_EQ(FromAnsi("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Lösung € Ж 😀")), std::string("L\xF6sung \x80 ? ?"));
}

// Bytes upper-cased as the answer field upper-cases their characters, byte for byte.
TEST(Text, UpperCaseOfBytesIsTheFieldsUpperCase) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(UpperCaseAnsi(all), ToAnsi(UpperCaseAnsi(FromAnsi(all))));
    EXPECT_EQ(UpperCaseAnsi(std::string("abc*\xE4\xFF\xB5\xDF")), std::string("ABC*\xC4\x9F\xB5\xDF"));
}

TEST(StringTable, LoadsTextOrFallback) {
    EXPECT_EQ(LoadString(61446, "x"), "Fehler");
    EXPECT_EQ(LoadString(61448, "x"),
              ToAnsi(QString::fromUtf8(
                  "Du hast keine Datei ausgewählt, aus der die Daten importiert werden sollen.")));
    std::string out;
    EXPECT_FALSE(LoadString(1, out));
    EXPECT_EQ(LoadString(1, "Ersatz"), "Ersatz");
    SetStringTableFilter([](UINT id) { return id == 61446; });
    EXPECT_EQ(LoadString(61446, "Fehler!"), "Fehler!");
    SetStringTableFilter({});
}
} // namespace
