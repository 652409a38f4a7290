// The printed sheet on a system without the faces it asks for: Liberation hidden from the program,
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
    QProcessEnvironment env = OffscreenEnvironment(dir.path());
    ASSERT_TRUE(OfferFontsWithoutLiberation(env, dir.path()));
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
#ifdef _WIN32
        // Qt's font folder on Windows knows no generic families: one face may serve both fonts, and
        // one of its widths may set the solution close to the answer.
        EXPECT_TRUE(text.out.contains(QRegularExpression(R"(3\s+C\s*D)"))) << text.out.toStdString();
#else
        EXPECT_TRUE(text.out.contains(QRegularExpression(R"(3\s+C\s+D)"))) << text.out.toStdString();
#endif
    }
}
// The replaced face is logged where the fonts category is turned on, and the run is silent otherwise.
TEST(SheetFonts, AReplacedFaceIsLoggedOnlyWhenAskedFor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = OffscreenEnvironment(dir.path());
    ASSERT_TRUE(OfferFontsWithoutLiberation(env, dir.path()));
    env.remove("QT_LOGGING_RULES");
#ifdef _WIN32
    // A Windows program without a console logs to the debugger unless told otherwise: both runs
    // write theirs where the test reads it.
    env.insert("QT_FORCE_STDERR_LOGGING", "1");
#endif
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

namespace {
// The font programs a PDF embeds (FontFile2, FontFile3), unpacked, as qpdf reads them.
QList<QByteArray> EmbeddedFonts(const QString& pdf, const RunSetup& setup) {
    QList<QByteArray> fonts;
    const ToolRun json = Tool("qpdf", {"--json=1", "--json-key=objects", pdf}, setup);
    EXPECT_TRUE(json.bOk) << "qpdf --json";
    const QRegularExpression ref(R"("/FontFile[23]": "(\d+) 0 R")");
    for (auto it = ref.globalMatch(json.out); it.hasNext();) {
        const QString id = it.next().captured(1);
        const ProgramRun data =
            RunProgram("qpdf", {"--show-object=" + id, "--filtered-stream-data", pdf}, setup);
        EXPECT_EQ(data.exitCode, 0) << "object " << id.toStdString();
        fonts << data.out;
    }
    return fonts;
}

struct FaceSet {
    const char* name;
    QStringList files;
    const char* package;
    int nExit;
    const char* message; // part of the message on a failure
};

class SheetFaces : public ::testing::TestWithParam<FaceSet> {};

// With only the given faces installed, --pdf writes a file qpdf finds whole, whose fonts
// ots-sanitize accepts and whose text pdftotext gives back letter for letter (no ligature swallows
// "fl" or "ffi"); a face no PDF can hold, or none at all, is a message and status 1, and no file.
TEST_P(SheetFaces, EveryFaceKeepsItsTextOrIsNamed) {
    const FaceSet& set = GetParam();
    for (const QString& file : set.files)
        if (!QFile::exists(file))
            GTEST_SKIP() << file.toStdString() << " is not installed (package " << set.package << ")";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = OffscreenEnvironment(dir.path());
    ASSERT_TRUE(OfferOnlyFonts(env, dir.path(), set.files));
    const RunSetup setup = RunSetup().Env(env).TimeoutMs(60000);

    const QString title = QStringLiteral("Pflichtfach official Äöü € „Herbst“.mrk");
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
    const ProgramRun run = RunProgram(MARKRECKON_BINARY, {"--pdf", pdf, sheet.fileName()}, setup);
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.crashed);
    ASSERT_EQ(run.exitCode, set.nExit) << run.Err().toStdString();
    if (set.nExit != 0) {
        EXPECT_TRUE(run.Err().contains(QString::fromUtf8(set.message))) << run.Err().toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
        return;
    }
    const ToolRun check = Tool("qpdf", {"--check", pdf}, setup);
    EXPECT_TRUE(check.bOk) << "qpdf --check: " << check.out.toStdString();
    const QList<QByteArray> fonts = EmbeddedFonts(pdf, setup);
    // One face may serve the cell font and the header's (this set-up has no aliases): one subset then.
    EXPECT_GE(fonts.size(), 1);
    EXPECT_LE(fonts.size(), 2);
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const QString file = dir.filePath(QStringLiteral("font%1.otf").arg(i));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(fonts[i]);
        out.close();
        const ToolRun ots = Tool("ots-sanitize", {file, file + ".out"}, setup);
        EXPECT_TRUE(ots.bOk) << "ots-sanitize (package opentype-sanitizer) refuses font " << i << ": "
                             << ots.out.toStdString();
    }
    const QString text = PdfText(pdf);
    // The long title runs past the page's edge, as it may.
    EXPECT_TRUE(text.contains("Auswertung von '" + title + "' (bei falscher Antwort")) << text.toStdString();
    EXPECT_TRUE(text.contains("Seite 1"));
    // A face of one width for both fonts may set the solution close to the answer.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(3\s+C\s*D\s+4\s+D\s+5\s+E\s*\*)"))) << text.toStdString();
}

const QString kFonts = QStringLiteral("/usr/share/fonts/");
INSTANTIATE_TEST_SUITE_P(
    Faces, SheetFaces,
    ::testing::Values(
        FaceSet{"Liberation",
                {kFonts + "truetype/liberation/LiberationSans-Regular.ttf",
                 kFonts + "truetype/liberation/LiberationMono-Regular.ttf"},
                "fonts-liberation",
                0,
                ""},
        FaceSet{"DejaVu",
                {kFonts + "truetype/dejavu/DejaVuSans.ttf", kFonts + "truetype/dejavu/DejaVuSansMono.ttf"},
                "fonts-dejavu-core",
                0,
                ""},
        FaceSet{
            "CantarellCff", {kFonts + "opentype/cantarell/Cantarell-Regular.otf"}, "fonts-cantarell", 0, ""},
        FaceSet{"UrwCff",
                {kFonts + "opentype/urw-base35/NimbusSans-Regular.otf",
                 kFonts + "opentype/urw-base35/NimbusMonoPS-Regular.otf"},
                "fonts-urw-base35",
                0,
                ""},
        FaceSet{"Collection", {kFonts + "truetype/wqy/wqy-microhei.ttc"}, "fonts-wqy-microhei", 0, ""},
        FaceSet{
            "Variable", {kFonts + "truetype/inter-vf/Inter-roman.var.ttf"}, "fonts-inter-variable", 0, ""},
#ifndef _WIN32 // Windows installs a Type 1 face only as a .pfm and .pfb pair, and Qt's font folder reads no
               // .t1
        FaceSet{"UrwType1",
                {kFonts + "type1/urw-base35/NimbusSans-Regular.t1",
                 kFonts + "type1/urw-base35/NimbusMonoPS-Regular.t1"},
                "fonts-urw-base35",
                1,
                "„Nimbus"},
#endif
        FaceSet{"NoFontAtAll", {}, "", 1, "Es ist keine Schrift verfügbar"}),
    [](const auto& param) { return std::string(param.param.name); });
} // namespace
