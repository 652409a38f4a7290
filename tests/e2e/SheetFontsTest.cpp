// The printed sheet on a system without the faces it asks for: Liberation hidden from fontconfig,
// the header must still be set in a proportional face that keeps it on the page.
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TEST(SheetFonts, HeaderStaysWholeWithoutLiberation) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = WriteFontconfigWithoutLiberation(dir.path());
    ASSERT_FALSE(conf.isEmpty());
    QProcessEnvironment env = OffscreenEnvironment(dir.path());
    env.insert("FONTCONFIG_FILE", conf);
    const RunSetup setup = RunSetup().Env(env).TimeoutMs(60000);
    const ToolRun families = Tool("fc-list", {":", "family"}, setup);
    ASSERT_TRUE(families.bOk) << "fc-list (fontconfig) is missing";
    ASSERT_FALSE(families.out.contains("Liberation")) << "the rule did not hide Liberation";
    if (families.out.trimmed().isEmpty())
        GTEST_SKIP() << "no font but Liberation installed";

    // Titles that fit on the line in Arial: a short one, and one that a plain system face of
    // Arial's kind, wider than Arial, would push past the edge.
    for (const QString& title :
         {QStringLiteral("beispiel.mrk"), QStringLiteral("Physikum Herbst 2026.mrk")}) {
        QFile sheet(dir.filePath(title));
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
        sheet.write(QByteArray("\x05"
                               "ABCDE"
                               "\x05"
                               "ABDD*"
                               "\x00",
                               13));
        sheet.close();
        const QString pdf = dir.filePath("sheet.pdf");
        ASSERT_TRUE(Tool(MARKRECKON_BINARY, {"--pdf", pdf, sheet.fileName()}, setup).bOk);
        const ToolRun fonts = Tool("pdffonts", {pdf}, setup);
        ASSERT_TRUE(fonts.bOk);
        EXPECT_FALSE(fonts.out.contains("Liberation")) << fonts.out.toStdString();
        const ToolRun text = Tool("pdftotext", {"-layout", pdf, "-"}, setup);
        ASSERT_TRUE(text.bOk);
        EXPECT_TRUE(text.out.contains("Auswertung von '" + title +
                                      "' (bei falscher Antwort ist die Lösung RECHTS daneben angegeben)"))
            << text.out.toStdString();
        EXPECT_TRUE(text.out.contains("Seite 1"));
        EXPECT_TRUE(text.out.contains(QRegularExpression(R"(3\s+C\s+D)"))) << text.out.toStdString();
    }
}
// The replaced face is logged where the fonts category is turned on, and the run is silent otherwise.
TEST(SheetFonts, AReplacedFaceIsLoggedOnlyWhenAskedFor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = WriteFontconfigWithoutLiberation(dir.path());
    ASSERT_FALSE(conf.isEmpty());
    QProcessEnvironment env = OffscreenEnvironment(dir.path());
    env.insert("FONTCONFIG_FILE", conf);
    env.remove("QT_LOGGING_RULES");
    // Qt warns of a missing runtime folder; that warning is not the one looked at.
    const QString runtime = dir.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    const ToolRun families = Tool("fc-list", {":", "family"}, RunSetup().Env(env).TimeoutMs(60000));
    ASSERT_TRUE(families.bOk) << "fc-list (fontconfig) is missing";
    if (families.out.contains("Arial") || families.out.trimmed().isEmpty())
        GTEST_SKIP() << "Arial is installed, or no font but Liberation";
    QFile sheet(dir.filePath("beispiel.mrk"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(QByteArray("\x05"
                           "ABCDE"
                           "\x05"
                           "ABDD*"
                           "\x00",
                           13));
    sheet.close();
    const QStringList args{"--pdf", dir.filePath("sheet.pdf"), sheet.fileName()};

    const ProgramRun quiet = RunProgram(MARKRECKON_BINARY, args, RunSetup().Env(env).TimeoutMs(60000));
    ASSERT_TRUE(quiet.finished);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.Err().toStdString(), "");

    env.insert("QT_LOGGING_RULES", "markreckon.*=true");
    const ProgramRun logged = RunProgram(MARKRECKON_BINARY, args, RunSetup().Env(env).TimeoutMs(60000));
    ASSERT_TRUE(logged.finished);
    EXPECT_EQ(logged.exitCode, 0);
    EXPECT_TRUE(logged.Err().contains(
        "markreckon.fonts: face \"Arial\" and its twin \"Liberation Sans\" are not installed; using the "
        "system's sans-serif face \""))
        << logged.Err().toStdString();
}
} // namespace
