/*
 * Checks the way from the program's arguments to its command, and what the process sets up for
 * language and locale at start. ParseCommandLine turns arguments into a command with file, printer
 * and PDF path, or into Invalid with an error text. Two helpers deal with Qt's options:
 * SplitQtOptionValues puts the value after "=" into an argument of its own, and WithoutQtOptions
 * drops the options with their values, so its result can go to ParseCommandLine. The startup tests
 * at the end change the process's locale and environment, which the footer test restores itself.
 */
#include "support/CaseName.h"
#include "window/MarkReckonApp.h"

#include "report/Report.h"

#include <gtest/gtest.h>

namespace {
using C = CCommandLineInfo;

// A field left out is expected to be empty, so a case states a printer or PDF path only where the
// command has one.
struct ParseCase {
    std::vector<const char*> args;
    C::ShellCommand command;
    const char* file;
    const char* printer = "";
    const char* pdf = "";
};

// Lets GoogleTest show a failing case by its arguments, each in brackets so that blanks and empty
// ones can be seen.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    for (const char* a : c.args)
        os << '[' << a << ']';
    return os;
}

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, GivesCommandAndFile) {
    const ParseCase& c = GetParam();
    QStringList args;
    for (const char* a : c.args)
        args << QString::fromUtf8(a);
    C info = ParseCommandLine(args);
    // The error text is added to the message because a command that turned out Invalid by mistake
    // explains itself there.
    EXPECT_EQ(info.m_nShellCommand, c.command) << info.m_strError.toStdString();
    EXPECT_EQ(info.m_strFileName.toStdString(), c.file);
    EXPECT_EQ(info.m_strPrinterName.toStdString(), c.printer);
    EXPECT_EQ(info.m_strPdfPath.toStdString(), c.pdf);
    // An invalid line has to give a reason as well.
    if (c.command == C::Invalid) {
        EXPECT_FALSE(info.m_strError.isEmpty());
    }
}

// The order of precedence is in these cases: help and version win even beside a file or an unknown
// option, as in "--bogus --version", but after "--" everything is a file, even "--help". Letter
// case does not matter for -P. The words after the printer in /pt are accepted and not kept, while
// a missing printer, file or PDF path is an error. A lone "-" is a file name, a lone "/" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{{}, C::FileNew, ""}, ParseCase{{"bogen.mrk"}, C::FileOpen, "bogen.mrk"},
        ParseCase{{"/home/anna/Prüfung 1.mrk"}, C::FileOpen, "/home/anna/Prüfung 1.mrk"},
        ParseCase{{"/p", "bogen.mrk"}, C::FilePrint, "bogen.mrk"},
        ParseCase{{"-P", "bogen.mrk"}, C::FilePrint, "bogen.mrk"},
        ParseCase{{"/pt", "bogen.mrk", "Laser", "drv", "lpt1"}, C::FilePrintTo, "bogen.mrk", "Laser"},
        ParseCase{{"/pt", "bogen.mrk", "Laser"}, C::FilePrintTo, "bogen.mrk", "Laser"},
        ParseCase{{"--pdf", "out.pdf", "bogen.mrk"}, C::FilePrintPdf, "bogen.mrk", "", "out.pdf"},
        ParseCase{{"--pdf=out.pdf", "bogen.mrk"}, C::FilePrintPdf, "bogen.mrk", "", "out.pdf"},
        ParseCase{{"--", "-seltsam.mrk"}, C::FileOpen, "-seltsam.mrk"},
        ParseCase{{"--help"}, C::ShowHelp, ""}, ParseCase{{"bogen.mrk", "-h"}, C::ShowHelp, ""},
        ParseCase{{"--bogus", "--version"}, C::ShowVersion, ""},
        ParseCase{{"--", "--help"}, C::FileOpen, "--help"}, ParseCase{{"--bogus"}, C::Invalid, ""},
        ParseCase{{"a.mrk", "b.mrk"}, C::Invalid, ""}, ParseCase{{"/p"}, C::Invalid, ""},
        ParseCase{{"/pt", "bogen.mrk"}, C::Invalid, ""}, ParseCase{{"--pdf"}, C::Invalid, ""},
        ParseCase{{"-"}, C::FileOpen, "-"}, ParseCase{{"/"}, C::Invalid, ""}),
    [](const ::testing::TestParamInfo<ParseCase>& c) {
        // The arguments joined by "_" make the test's name. GoogleTest needs names that are not
        // empty and not used twice, so the case without arguments gets a fixed one, and a new case
        // must not yield the same name as an old one.
        std::string name;
        for (const char* arg : c.param.args)
            name += (name.empty() ? "" : "_") + CaseNamePart(arg);
        return name.empty() ? std::string("NoArguments") : name;
    });

TEST(CommandLine, QtOwnOptionsAreNoFiles) {
    for (const QStringList& args :
         {QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "bogen.mrk"},
          QStringList{"-style=Windows", "--platform=offscreen", "bogen.mrk", "--stylesheet=a.qss"}}) {
        // In the first list -platform and -style take the next word with them and -reverse takes
        // none, so six arguments shrink to the file. In the second each value is part of its own
        // argument.
        EXPECT_EQ(WithoutQtOptions(args), QStringList{"bogen.mrk"}) << args.join(' ').toStdString();
        EXPECT_EQ(ParseCommandLine(WithoutQtOptions(args)).m_nShellCommand, C::FileOpen);
    }
    // After "--" and for names Qt does not know, "=" is part of the argument.
    EXPECT_EQ(WithoutQtOptions({"--", "-style=x"}), (QStringList{"--", "-style=x"}));
    // Kept, so that the parser can still see and report it.
    EXPECT_EQ(WithoutQtOptions({"--farbe=rot"}), QStringList{"--farbe=rot"});
}

// Qt reads some of its options only as two arguments; the program hands them all to it that way.
TEST(CommandLine, QtOptionValuesBecomeArgumentsOfTheirOwn) {
    // Both lists begin with the program's name, as argv does.
    struct Case {
        std::vector<std::string> in, out;
    };
    // Only the first "=" separates: "-title=a=b" gives "a=b" as the value. The program's own
    // --pdf=x.pdf stays whole, as does a file name with "=" in it.
    for (const Case& c : {
             Case{{"markreckon", "-style=Windows", "a.mrk"}, {"markreckon", "-style", "Windows", "a.mrk"}},
             Case{{"markreckon", "-style=x", "Prüfung=1.mrk"},
                  {"markreckon", "-style", "x", "Prüfung=1.mrk"}},
             Case{{"markreckon", "--platform=offscreen"}, {"markreckon", "--platform", "offscreen"}},
             Case{{"markreckon", "-style", "Fusion"}, {"markreckon", "-style", "Fusion"}},
             Case{{"markreckon", "-title=a=b"}, {"markreckon", "-title", "a=b"}},
             Case{{"markreckon", "--pdf=x.pdf", "a.mrk"}, {"markreckon", "--pdf=x.pdf", "a.mrk"}},
             Case{{"markreckon", "--", "-style=x.mrk"}, {"markreckon", "--", "-style=x.mrk"}},
             Case{{"-style=x"}, {"-style=x"}}, // the program's own name is never an option
         }) {
        std::vector<char*> argv;
        // argv needs writable characters and the case is const, so the pointers go into this copy.
        // It must not be changed or go away while argv is in use.
        std::vector<std::string> in = c.in;
        for (std::string& a : in)
            argv.push_back(a.data());
        EXPECT_EQ(SplitQtOptionValues(static_cast<int>(argv.size()), argv.data()), c.out) << c.in[1];
        // The wide command line of Windows, without the program's name, is split alike.
        auto names = [](const std::vector<std::string>& args) {
            QStringList list;
            // Starts at 1 to leave out the program's name. For the last case both lists are
            // therefore empty.
            for (size_t i = 1; i < args.size(); ++i)
                list << QString::fromStdString(args[i]);
            return list;
        };
        EXPECT_EQ(SplitQtOptionValues(names(c.in)), names(c.out)) << c.in[0];
    }
}

TEST(CommandLine, HelpAndVersionReadGerman) {
    EXPECT_TRUE(CommandLineHelp().startsWith("Aufruf: markreckon [DATEI]"));
    EXPECT_TRUE(CommandLineHelp().contains("--version"));
    EXPECT_EQ(VersionText(), "MarkReckon 2.5.0.1\n");
}
} // namespace

#include <QMessageBox>
#include <QPushButton>
#include <clocale>
#include <cstdio>
#include <ctime>

namespace {
TEST(Startup, QtButtonsReadGerman) {
    ASSERT_TRUE(InstallGermanQtTranslations()) << "qtbase_de.qm (qt6-translations-l10n) is missing";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Qt marks the shortcut letter of a button with "&", and where it stands does not matter here.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Ja");
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Nein");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), "Abbrechen");
}

#ifndef _WIN32 // locales named by LC_ALL; Windows takes the user's from the system
// The footer's month is the one of the locale the environment gives, as Qt sets it at start, in the
// sheet's Windows-1252; the program forces none. Numbers keep their point under every one.
TEST(Startup, FooterMonthFollowsTheEnvironmentsLocaleAndNumbersKeepTheirPoint) {
    // Copied into a string, because later calls of setlocale may overwrite the text its result
    // points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const QByteArray oldLcAll = qgetenv("LC_ALL");
    // tm counts years from 1900 and months from 0, so March is 2. With tm_isdst at -1 mktime finds
    // out about summer time itself, and the time is taken as local, so 9 gives 09:07:03 in
    // whatever zone the test runs.
    auto at = [](int month, int day, int hour) {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = 7;
        tm.tm_sec = 3;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    };
    struct Case {
        const char* locale;
        const char* march;
        const char* december;
    };
    // The byte E4 is "ä" in Windows-1252 and is expected under the UTF-8 locale too, where the
    // month's name comes as two bytes for that letter and has to be converted.
    const Case cases[] = {
        {"C", "Datum: 05. Mar. 2026  Zeit: 09:07:03", "Datum: 24. Dec. 2026  Zeit: 18:07:03"},
        {"C.UTF-8", "Datum: 05. Mar. 2026  Zeit: 09:07:03", "Datum: 24. Dec. 2026  Zeit: 18:07:03"},
        {"de_DE.UTF-8", "Datum: 05. M\xE4r. 2026  Zeit: 09:07:03", "Datum: 24. Dez. 2026  Zeit: 18:07:03"},
        {"de_DE.ISO-8859-1", "Datum: 05. M\xE4r. 2026  Zeit: 09:07:03",
         "Datum: 24. Dez. 2026  Zeit: 18:07:03"},
        {"de_DE@euro", "Datum: 05. M\xE4r. 2026  Zeit: 09:07:03", "Datum: 24. Dez. 2026  Zeit: 18:07:03"},
    };
    int nGerman = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        qputenv("LC_ALL", c.locale);
        if (!std::setlocale(LC_ALL, "")) // as Qt does at start; a locale that is not installed is skipped
            continue;
        // Counts the German locales that are installed; their names are the ones that begin with
        // "d".
        nGerman += c.locale[0] == 'd';
        // Has to follow setlocale, which brings in all categories of the environment. With German
        // numbers in force, the snprintf below would write "66,25".
        SetUpProcessLocale();
        // The checks in this loop do not end the test when they fail, so the locale and LC_ALL are
        // restored in any case.
        EXPECT_EQ(FooterDateTimeText(at(3, 5, 9)).Bytes(), c.march);
        EXPECT_EQ(FooterDateTimeText(at(12, 24, 18)).Bytes(), c.december);
        char number[16];
        std::snprintf(number, sizeof number, "%1.2f", 66.25);
        EXPECT_STREQ(number, "66.25");
    }
    // A null array means that the variable was not set, which differs from set but empty, so it is
    // removed again and not set to nothing.
    if (oldLcAll.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", oldLcAll);
    std::setlocale(LC_ALL, before.c_str());
    // Comes last because the skip leaves the function at once, and the locale must be restored
    // before that. The other locales have been checked by then.
    if (nGerman == 0)
        GTEST_SKIP() << "no German locale installed";
}
#endif
} // namespace
