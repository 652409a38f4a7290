#include "support/CaseName.h"
#include "window/MarkReckonApp.h"

#include <gtest/gtest.h>

namespace {
using C = CCommandLineInfo;

struct ParseCase {
    std::vector<const char*> args;
    C::ShellCommand command;
    const char* file;
    const char* printer = "";
    const char* pdf = "";
};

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
    EXPECT_EQ(info.m_nShellCommand, c.command) << info.m_strError.toStdString();
    EXPECT_EQ(info.m_strFileName.toStdString(), c.file);
    EXPECT_EQ(info.m_strPrinterName.toStdString(), c.printer);
    EXPECT_EQ(info.m_strPdfPath.toStdString(), c.pdf);
    if (c.command == C::Invalid) {
        EXPECT_FALSE(info.m_strError.isEmpty());
    }
}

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
        std::string name;
        for (const char* arg : c.param.args)
            name += (name.empty() ? "" : "_") + CaseNamePart(arg);
        return name.empty() ? std::string("NoArguments") : name;
    });

TEST(CommandLine, QtOwnOptionsAreNoFiles) {
    for (const QStringList& args :
         {QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "bogen.mrk"},
          QStringList{"-style=Windows", "--platform=offscreen", "bogen.mrk", "--stylesheet=a.qss"}}) {
        EXPECT_EQ(WithoutQtOptions(args), QStringList{"bogen.mrk"}) << args.join(' ').toStdString();
        EXPECT_EQ(ParseCommandLine(WithoutQtOptions(args)).m_nShellCommand, C::FileOpen);
    }
    // After "--" and for names Qt does not know, "=" is part of the argument.
    EXPECT_EQ(WithoutQtOptions({"--", "-style=x"}), (QStringList{"--", "-style=x"}));
    EXPECT_EQ(WithoutQtOptions({"--farbe=rot"}), QStringList{"--farbe=rot"});
}

// Qt reads some of its options only as two arguments; the program hands them all to it that way.
TEST(CommandLine, QtOptionValuesBecomeArgumentsOfTheirOwn) {
    struct Case {
        std::vector<std::string> in, out;
    };
    for (const Case& c : {
             Case{{"markreckon", "-style=Windows", "a.mrk"}, {"markreckon", "-style", "Windows", "a.mrk"}},
             Case{{"markreckon", "--platform=offscreen"}, {"markreckon", "--platform", "offscreen"}},
             Case{{"markreckon", "-style", "Fusion"}, {"markreckon", "-style", "Fusion"}},
             Case{{"markreckon", "-title=a=b"}, {"markreckon", "-title", "a=b"}},
             Case{{"markreckon", "--pdf=x.pdf", "a.mrk"}, {"markreckon", "--pdf=x.pdf", "a.mrk"}},
             Case{{"markreckon", "--", "-style=x.mrk"}, {"markreckon", "--", "-style=x.mrk"}},
             Case{{"-style=x"}, {"-style=x"}}, // the program's own name is never an option
         }) {
        std::vector<char*> argv;
        std::vector<std::string> in = c.in;
        for (std::string& a : in)
            argv.push_back(a.data());
        EXPECT_EQ(SplitQtOptionValues(static_cast<int>(argv.size()), argv.data()), c.out) << c.in[1];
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
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Ja");
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Nein");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), "Abbrechen");
}

TEST(Startup, MonthsReadGermanAndNumbersKeepTheirPoint) {
    std::string before = std::setlocale(LC_TIME, nullptr);
    SetGermanTimeLocale();
    char number[16];
    std::snprintf(number, sizeof number, "%1.2f", 66.25);
    EXPECT_STREQ(number, "66.25");
    std::tm march{};
    march.tm_year = 126;
    march.tm_mon = 2;
    march.tm_mday = 1;
    char month[32];
    std::strftime(month, sizeof month, "%B", &march);
    bool german = std::string(std::setlocale(LC_TIME, nullptr)).rfind("de", 0) == 0;
    std::setlocale(LC_TIME, before.c_str());
    if (!german)
        GTEST_SKIP() << "no German locale installed";
    EXPECT_STREQ(month, "März");
}
} // namespace
