// Start-up of the real binary: command line, opening a file, failing to, and the desktop files.
#include "FolderTest.h"
#include "support/ProgramRun.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {
class StartupTest : public FolderTest {
protected:
    // Runs the program without a screen; the tests' start probe (a Qt plugin, no part of the
    // program) makes a started program print its window title and quit.
    ProgramRun Start(const QStringList& args, bool exitAfterStart = true) {
        QProcessEnvironment env = OffscreenEnvironment(dir.path());
        if (exitAfterStart) {
            env.insert("QT_PLUGIN_PATH", QStringLiteral(MARKRECKON_TEST_PLUGINS));
            env.insert("QT_QPA_GENERIC_PLUGINS", "markreckonstarted");
        }
        return RunProgram(program, args, RunSetup().Env(env).TimeoutMs(60000));
    }
    // Installs the program under prefix/ in the test's folder.
    void Install() {
        for (const QString& script : QStringLiteral(MARKRECKON_INSTALL_SCRIPTS).split(QLatin1Char('|'))) {
            ProgramRun r = RunProgram(QStringLiteral(MARKRECKON_CMAKE),
                                      {"-DCMAKE_INSTALL_PREFIX=" + dir.filePath("prefix"), "-P", script});
            ASSERT_TRUE(r.finished);
            ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
        }
    }
    QString program = QStringLiteral(MARKRECKON_BINARY);
};

TEST_F(StartupTest, VersionAndHelp) {
    ProgramRun v = Start({"--version"}, false);
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.Out(), "MarkReckon 2.5.0.1\n");
    ProgramRun h = Start({"--help"}, false);
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_TRUE(h.Out().startsWith("Aufruf: markreckon [DATEI]")) << h.Out().toStdString();
}

#ifndef _WIN32 // /dev/full is Linux's
// Help or version that cannot be written is no success, as for the scoring commands' output.
TEST_F(StartupTest, HelpAndVersionThatCannotBeWrittenFail) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full to write into";
    struct Case {
        const char* option;
        const char* message;
    };
    for (const Case& c : {Case{"--help", "Die Hilfe konnte nicht vollständig ausgegeben werden.\n"},
                          Case{"-h", "Die Hilfe konnte nicht vollständig ausgegeben werden.\n"},
                          Case{"--version", "Die Versionsnummer konnte nicht ausgegeben werden.\n"}}) {
        ProgramRun r = RunProgram(program, {QString::fromLatin1(c.option)},
                                  RunSetup()
                                      .Env(OffscreenEnvironment(dir.path()))
                                      .StdoutFile(QStringLiteral("/dev/full"))
                                      .TimeoutMs(60000));
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1) << c.option;
        EXPECT_EQ(r.Err(), QString::fromUtf8(c.message)) << c.option;
    }
}
#endif

// Qt's own options work in both forms, for the window and for a PDF.
TEST_F(StartupTest, QtOptionsAreTakenInBothForms) {
    for (const QStringList& style :
         {QStringList{"-style", "Fusion"}, QStringList{"-style=Fusion"}, QStringList{"--style=Fusion"}}) {
        ProgramRun r = Start(style);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << style.join(' ').toStdString() << ": " << r.Err().toStdString();
        EXPECT_EQ(r.Out(), "Unbenannt - MarkReckon\n") << style.join(' ').toStdString();
    }
    const QString sheet = Write("bogen.mrk", QByteArray("\x03"
                                                        "ABC"
                                                        "\x03"
                                                        "ABD"
                                                        "\x00",
                                                        9));
    for (const QString& style : {QStringLiteral("-style=Windows"), QStringLiteral("-platform=offscreen")}) {
        const QString pdf = dir.filePath(QStringLiteral("bogen.pdf"));
        QFile::remove(pdf);
        ProgramRun r = Start({style, "--pdf", pdf, sheet}, false);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << style.toStdString() << ": " << r.Err().toStdString();
        EXPECT_TRUE(QFileInfo(pdf).size() > 0) << style.toStdString();
    }
}

TEST_F(StartupTest, WrongArgumentsAreExplained) {
    ProgramRun r = Start({"--gibt-es-nicht"}, false);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.Err().contains("Unbekannte Option „--gibt-es-nicht“")) << r.Err().toStdString();
    EXPECT_TRUE(r.Out().isEmpty());
}

// What only tests need stays out of the program: no variable of the environment ends it.
TEST_F(StartupTest, TheProgramHoldsNoTestSeam) {
#ifdef _WIN32
    // The window part is linked into the program.
    for (const QString& file : {program}) {
#else
    for (const QString& file : {program, QFileInfo(program).dir().filePath("markreckon-window.so")}) {
#endif
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("MARKRECKON_EXIT_AFTER_START")) << file.toStdString();
        EXPECT_FALSE(bytes.contains("markreckonstarted")) << file.toStdString();
    }
}

TEST_F(StartupTest, WithoutAFileStartsAnUntitledSheet) {
    ProgramRun r = Start({});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_EQ(r.Out(), "Unbenannt - MarkReckon\n");
}

TEST_F(StartupTest, OpensTheFileNamedOnTheCommandLine) {
    QString path = Write("Prüfung 1.mrk", QByteArray("\x03"
                                                     "ABC"
                                                     "\x03"
                                                     "ABD"
                                                     "\x00",
                                                     9));
    ProgramRun r = Start({path});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_EQ(r.Out(), "Prüfung 1.mrk - MarkReckon\n");
}

#ifndef _WIN32 // names of bytes from a POSIX shell; Windows names are UTF-16
// A Latin-1 name (the byte E4, no UTF-8), as the shell gives it: that very file is opened.
TEST_F(StartupTest, OpensAFileWhoseNameIsNoUtf8) {
    const QByteArray raw = QFile::encodeName(dir.path()) + "/lat1-\xE4.mrk";
    FILE* f = std::fopen(raw.constData(), "wb");
    ASSERT_TRUE(f);
    std::fwrite("\x03"
                "ABC"
                "\x03"
                "ABD"
                "\x00",
                1, 9, f);
    std::fclose(f);
    QProcessEnvironment env = OffscreenEnvironment(dir.path());
    env.insert("QT_PLUGIN_PATH", QStringLiteral(MARKRECKON_TEST_PLUGINS));
    env.insert("QT_QPA_GENERIC_PLUGINS", "markreckonstarted");
    env.insert("MR", program);
    env.insert("DIR", dir.path());
    ProgramRun r = RunProgram("/bin/sh", {"-c", R"("$MR" "$DIR/$(printf 'lat1-\344').mrk")"},
                              RunSetup().Env(env).TimeoutMs(60000));
    ::unlink(raw.constData());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_TRUE(r.Out().startsWith("lat1-") && r.Out().endsWith(".mrk - MarkReckon\n"))
        << r.Out().toStdString();
}
#endif

TEST_F(StartupTest, AFileThatCannotBeOpenedIsReportedAndEndsTheProgram) {
    for (QString path : {dir.filePath("fehlt.mrk"), Write("kaputt.mrk", QByteArray("\x00\x00", 2))}) {
        ProgramRun r = Start({path});
        ASSERT_TRUE(r.finished) << "the program hung on " << path.toStdString();
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.Err().contains("kann nicht geöffnet werden")) << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(QFileInfo(path).fileName())) << r.Err().toStdString();
        EXPECT_TRUE(r.Out().isEmpty()) << "the window came up: " << r.Out().toStdString();
    }
}

// --pdf evaluates the sheet silently and writes the evaluation sheet: read back, and looked at.
TEST_F(StartupTest, PdfOfASampleSheet) {
    // Answers ABCDE against ABC*A: 1-3 right, 4 not scored, 5 wrong.
    QString path = Write("bogen.mrk", QByteArray("\x05"
                                                 "ABCDE"
                                                 "\x05"
                                                 "ABC*A"
                                                 "\x00",
                                                 13));
    QString pdf = dir.filePath("bogen.pdf");
    ProgramRun r = Start({"--pdf", pdf, path}, false);
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    ASSERT_TRUE(r.Out().isEmpty()) << "the window came up: " << r.Out().toStdString();

    const QString page = PdfText(pdf);
    for (const char* want :
         {"Auswertung von 'bogen.mrk' (bei falscher Antwort ist die Lösung RECHTS daneben angegeben)", "1 A",
          "2 B", "3 C", "4 D *", "5 E A", "ERGEBNIS: 3 von 4 richtig (= 75.00%).",
          "Datum:", "Zeit:", "Seite 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(want))) << want << " missing in: " << page.toStdString();

    ASSERT_TRUE(RunProgram("pdftoppm", {"-r", "60", "-png", "-singlefile", pdf, dir.filePath("bogen")},
                           RunSetup().TimeoutMs(30000))
                    .finished);
    QImage image(dir.filePath("bogen.png"));
    ASSERT_FALSE(image.isNull());
    int green = 0, red = 0, yellow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.red() < 40 && c.green() > 215 && c.blue() < 40)
                ++green;
            else if (c.red() > 215 && c.green() < 40 && c.blue() < 40)
                ++red;
            else if (c.red() > 215 && c.green() > 215 && c.blue() < 40)
                ++yellow;
        }
    EXPECT_GT(green, 20) << "right answers stand on green";
    EXPECT_GT(red, 5) << "a wrong answer stands on red";
    EXPECT_GT(yellow, 5) << "an unscored question stands on yellow";
    EXPECT_GT(green, 2 * red) << "three right cells, one wrong";
}

#ifndef _WIN32 // the locale from LC_ALL is POSIX; Windows takes the user's
// The footer's month is the started program's locale's, as the environment gives it; none is forced.
TEST_F(StartupTest, FooterMonthIsTheEnvironmentsLocale) {
    const QString sheet = QStringLiteral(MARKRECKON_EXAMPLES "/beispiel.mrk");
    const std::string before = std::setlocale(LC_TIME, nullptr);
    // The date as the locale writes it, read as pdftotext gives it back.
    auto today = [](const char* locale) {
        std::setlocale(LC_TIME, locale);
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        wchar_t text[64];
        const size_t n = std::wcsftime(text, 64, L"%d. %b. %Y", &tm);
        return QStringLiteral("Datum: ") + QString::fromWCharArray(text, static_cast<qsizetype>(n));
    };
    int nGerman = 0;
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        if (!std::setlocale(LC_TIME, locale))
            continue;
        nGerman += locale[0] == 'd';
        const QString expectedBefore = today(locale);
        QProcessEnvironment env = OffscreenEnvironment(dir.path());
        env.insert("LC_ALL", locale);
        const QString pdf = dir.filePath("monat.pdf");
        ProgramRun r = RunProgram(program, {"--pdf", pdf, sheet}, RunSetup().Env(env).TimeoutMs(60000));
        ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
        const QString expectedAfter = today(locale); // a run across midnight has either date
        const QString page = PdfText(pdf);
        EXPECT_TRUE(page.contains(expectedBefore) || page.contains(expectedAfter))
            << expectedBefore.toStdString() << " in " << page.toStdString();
    }
    std::setlocale(LC_TIME, before.c_str());
    if (nGerman == 0)
        GTEST_SKIP() << "no German locale installed";
}
#endif

TEST_F(StartupTest, PrintFailuresAreExplained) {
    QString path = Write("bogen.mrk", QByteArray("\x01"
                                                 "A"
                                                 "\x01"
                                                 "A"
                                                 "\x00",
                                                 5));
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"--pdf", dir.filePath("fehlt/x.pdf"), path},
         "kann nicht geschrieben werden.\nDer Ordner existiert nicht."},
#ifndef _WIN32 // Linux's /proc and the CUPS print service
        // A folder that exists but takes no file is not said to be missing.
        {{"--pdf", "/proc/x.pdf", path}, "In diesem Ordner können keine Dateien angelegt werden"},
        // Printers behind a print service that is not there (the test's own socket that nobody opened).
        {{"/pt", path, "KeinSolcherDrucker"}, "Der Druckdienst ist nicht erreichbar"},
        {{"-pt", path, "KeinSolcherDrucker", "treiber", "port"}, "Der Druckdienst ist nicht erreichbar"},
        {{"/p", path}, "Der Druckdienst ist nicht erreichbar"},
#endif
        {{"--pdf", dir.filePath("y.pdf"), dir.filePath("fehlt.mrk")}, "kann nicht geöffnet werden"},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = OffscreenEnvironment(dir.path());
        env.insert("CUPS_SERVER", dir.filePath("kein-cups.sock"));
        ProgramRun r = RunProgram(program, c.args, RunSetup().Env(env).TimeoutMs(60000));
        ASSERT_TRUE(r.finished);
        EXPECT_NE(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.Err().contains(QString::fromUtf8(c.message))) << r.Err().toStdString();
        EXPECT_TRUE(r.Out().isEmpty());
    }
}

// "-" is standard output, for the PDF as for the scoring table; no file of that name is made.
TEST_F(StartupTest, PdfToStandardOutput) {
    // Absolute with its drive on Windows: the run's folder may be on another one.
    const QString sheet = QFileInfo(QStringLiteral(MARKRECKON_EXAMPLES "/beispiel.mrk")).absoluteFilePath();
    const QString out = dir.filePath("aus.pdf");
    ProgramRun r =
        RunProgram(program, {"--pdf", "-", sheet},
                   RunSetup().Env(OffscreenEnvironment(dir.path())).WorkDir(dir.path()).StdoutFile(out));
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_TRUE(Read("aus.pdf").startsWith("%PDF-"));
    EXPECT_TRUE(PdfText(out).contains("Auswertung von 'beispiel.mrk'")) << PdfText(out).toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("-")));

    ProgramRun csv = RunProgram(program, {"--score", sheet, sheet, "--csv", "-"},
                                RunSetup().Env(OffscreenEnvironment(dir.path())).WorkDir(dir.path()));
    EXPECT_EQ(csv.exitCode, 0) << csv.Err().toStdString();
    EXPECT_TRUE(csv.Out().startsWith("Datei,Antworten,")) << csv.Out().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("-")));
}

#ifndef _WIN32 // the desktop files of Linux (Windows: tests/window/WindowsShellTest.cpp)
TEST_F(StartupTest, RegistersTheDocumentTypeForTheUser) {
    // Where no copy is installed; one installed on this machine would keep the type.
    qputenv("XDG_DATA_DIRS", dir.filePath("keine-systemordner").toUtf8());
    ProgramRun r = Start({});
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    QByteArray desktop = Read("data/applications/markreckon.desktop");
    QString exe = QFileInfo(QStringLiteral(MARKRECKON_BINARY)).canonicalFilePath();
    EXPECT_TRUE(desktop.contains(("\nExec=" + exe + " %f\n").toUtf8())) << desktop.toStdString();
    EXPECT_TRUE(Read("data/mime/packages/markreckon.xml").contains("application/x-markreckon-document"));
    EXPECT_FALSE(
        Read("data/icons/hicolor/scalable/mimetypes/application-x-markreckon-document.svg").isEmpty());
    EXPECT_FALSE(Read("data/icons/hicolor/scalable/apps/markreckon.svg").isEmpty());
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        EXPECT_TRUE(Read("data/mime/globs2").contains("application/x-markreckon-document:*.mrk"));
    }

    // A second start finds everything in place and writes nothing.
    QFileInfo before(dir.filePath("data/applications/markreckon.desktop"));
    QDateTime stamp = before.lastModified();
    ASSERT_EQ(Start({}).exitCode, 0);
    EXPECT_EQ(QFileInfo(dir.filePath("data/applications/markreckon.desktop")).lastModified(), stamp);
    qunsetenv("XDG_DATA_DIRS");
}
#endif

#ifndef _WIN32 // the desktop files and cmake --install of Linux
// After the package is installed, the build folder's copy no longer owns the document type: the
// installed program takes away its entry, and the build copy registers nothing beside it.
TEST_F(StartupTest, TheInstalledProgramTakesTheTypeFromABuildCopy) {
    Install();
    QProcessEnvironment env = OffscreenEnvironment(dir.path());
    env.insert("QT_PLUGIN_PATH", QStringLiteral(MARKRECKON_TEST_PLUGINS));
    env.insert("QT_QPA_GENERIC_PLUGINS", "markreckonstarted");
    // The package's entry starts the program by name, as from /usr/bin.
    env.insert("PATH", dir.filePath("prefix/bin") + ":" + env.value("PATH"));
    const QString entry = dir.filePath("data/applications/markreckon.desktop");
    auto run = [&](const QString& exe, const QString& systemDirs) {
        env.insert("XDG_DATA_DIRS", systemDirs);
        ProgramRun r = RunProgram(exe, {}, RunSetup().Env(env).TimeoutMs(60000));
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << exe.toStdString() << ": " << r.Err().toStdString();
    };
    // Before the package: the build copy registers itself.
    run(program, dir.filePath("keine-systemordner"));
    ASSERT_TRUE(Read("data/applications/markreckon.desktop").contains("\nExec=" + program.toUtf8()));
    // The installed program starts: the entry that pointed at the build copy is gone.
    const QString system = dir.filePath("prefix/share");
    run(dir.filePath("prefix/bin/markreckon"), system);
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/mime/packages/markreckon.xml")));
    // The build copy again: it leaves the type to the installed one.
    run(program, system);
    EXPECT_FALSE(QFileInfo::exists(entry));
}
#endif

#ifndef _WIN32 // the desktop files and cmake --install of Linux
TEST_F(StartupTest, InstallPutsTheDesktopFilesInPlace) {
    Install();
    for (const char* f :
         {"prefix/bin/markreckon", "prefix/share/applications/markreckon.desktop",
          "prefix/share/mime/packages/markreckon.xml",
          "prefix/share/icons/hicolor/scalable/apps/markreckon.svg",
          "prefix/share/icons/hicolor/scalable/mimetypes/application-x-markreckon-document.svg"})
        EXPECT_TRUE(QFile::exists(dir.filePath(f))) << f;
    EXPECT_TRUE(Read("prefix/share/applications/markreckon.desktop").contains("\nExec=markreckon %f\n"));
}
#endif

#ifndef _WIN32 // the window module of Linux; Windows links the window part in
// The window lives in a module the program loads from its private library folder, found from
// where the program file really is: through a link from elsewhere too, and whatever the current
// folder.
TEST_F(StartupTest, TheInstalledProgramFindsItsWindowPart) {
    Install();
    ASSERT_TRUE(QDir(dir.path()).mkpath("elsewhere"));
    ASSERT_TRUE(QFile::link(dir.filePath("prefix/bin/markreckon"), dir.filePath("elsewhere/markreckon")));
    for (const char* path : {"prefix/bin/markreckon", "elsewhere/markreckon"}) {
        program = dir.filePath(path);
        ProgramRun r = Start({});
        ASSERT_TRUE(r.finished) << path;
        EXPECT_EQ(r.exitCode, 0) << path << ": " << r.Err().toStdString();
        EXPECT_EQ(r.Out(), "Unbenannt - MarkReckon\n") << path;
    }
}
#endif

#ifndef _WIN32 // the window module of Linux; Windows links the window part in
// Without its window part the program says so and ends; what needs no window still works.
TEST_F(StartupTest, AMissingOrBrokenWindowPartIsReported) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("lone"));
    program = dir.filePath("lone/markreckon");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MARKRECKON_BINARY), program));
    struct Case {
        const char* module; // the file put where the module belongs, or none
        const char* says;
    };
    for (const Case& c : {Case{nullptr, "fehlt"}, Case{"kein Programm", "lässt sich nicht laden"}}) {
        if (c.module)
            Write("lone/markreckon-window.so", c.module);
        ProgramRun r = Start({});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.Err().contains("Programmteil für das Fenster")) << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(c.says)) << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains("Bitte installiere MarkReckon neu")) << r.Err().toStdString();
        EXPECT_TRUE(r.Out().isEmpty());
        // A printer needs the window part as well.
        ProgramRun p = Start({"/p", QStringLiteral(MARKRECKON_EXAMPLES "/beispiel.mrk")}, false);
        EXPECT_EQ(p.exitCode, 1);
        EXPECT_TRUE(p.Err().contains("Programmteil für das Fenster")) << p.Err().toStdString();
    }
    ProgramRun pdf = Start(
        {"--pdf", dir.filePath("ohne.pdf"), QStringLiteral(MARKRECKON_EXAMPLES "/beispiel.mrk")}, false);
    EXPECT_EQ(pdf.exitCode, 0) << pdf.Err().toStdString();
    EXPECT_GT(QFileInfo(dir.filePath("ohne.pdf")).size(), 0);
    EXPECT_EQ(Start({"--version"}, false).Out(), "MarkReckon 2.5.0.1\n");
}
#endif
#ifndef _WIN32 // the window module of Linux; Windows links the window part in
// A module is checked by the version it carries before anything in it runs.
TEST_F(StartupTest, AWindowPartOfAnotherVersionIsRefused) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("other"));
    program = dir.filePath("other/markreckon");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MARKRECKON_BINARY), program));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(MARKRECKON_OTHER_MODULE), dir.filePath("other/markreckon-window.so")));
    ProgramRun r = Start({});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.Err().contains("gehört nicht zu dieser Version von MarkReckon")) << r.Err().toStdString();
    EXPECT_TRUE(r.Out().isEmpty()) << r.Out().toStdString();
}
#endif
} // namespace
