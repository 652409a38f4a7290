// Print runs and window starts of the real binary where there is no screen, and where the
// surface has no font.
#include "FolderTest.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
class Headless : public FolderTest {
protected:
    // Like `env -i PATH=/usr/bin:/bin HOME=$dir`, plus only the sanitizers' own settings and what
    // `extra` adds.
    ProgramRun Start(const QStringList& args, const QStringList& extra = {}) {
        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", dir.path());
        const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
        for (const char* keep : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (outer.contains(keep))
                env.insert(keep, outer.value(keep));
        for (const QString& assignment : extra)
            env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        return RunProgram(QStringLiteral(MARKRECKON_BINARY), args,
                          RunSetup().Env(env).WorkDir(dir.path()).TimeoutMs(60000));
    }
    QString Sheet() const { return QDir(QStringLiteral(MARKRECKON_EXAMPLES)).filePath("beispiel.mrk"); }
};

// No display at all, or one named that does not answer: the print run goes offscreen.
TEST_F(Headless, PdfWithoutAScreen) {
    const QStringList environments[] = {{}, {"DISPLAY=:9871"}, {"WAYLAND_DISPLAY=wayland-keiner"}};
    for (const QStringList& extra : environments) {
        const QString pdf = dir.filePath("o.pdf");
        QFile::remove(pdf);
        ProgramRun r = Start({"--pdf", "o.pdf", Sheet()}, extra);
        ASSERT_TRUE(r.finished);
        ASSERT_FALSE(r.crashed) << r.Err().toStdString();
        EXPECT_EQ(r.exitCode, 0) << extra.join(' ').toStdString() << ": " << r.Err().toStdString();
        const QString page = PdfText(pdf);
        EXPECT_TRUE(page.contains("Auswertung von 'beispiel.mrk'")) << page.toStdString();
        EXPECT_TRUE(page.contains("ERGEBNIS:")) << page.toStdString();
    }
}

// A window needs a screen: without one the start ends with a German sentence, not Qt's abort.
TEST_F(Headless, WindowWithoutAScreenIsExplained) {
    const QStringList environments[] = {{}, {"DISPLAY=:9871"}};
    for (const QStringList& extra : environments) {
        ProgramRun r = Start({Sheet()}, extra);
        ASSERT_TRUE(r.finished);
        EXPECT_FALSE(r.crashed) << r.Err().toStdString();
        EXPECT_EQ(r.exitCode, 1) << extra.join(' ').toStdString();
        EXPECT_TRUE(r.Err().contains("kein Bildschirm")) << r.Err().toStdString();
        EXPECT_FALSE(r.Err().contains("could not")) << r.Err().toStdString();
    }
}

// A platform the user chose that cannot start is named; --pdf is suggested only to a run without it.
TEST_F(Headless, APlatformThatFailsIsNamed) {
    struct Case {
        QStringList args;
        QStringList env;
        const char* name;
        const char* how;
        bool bSuggestPdf;
    } cases[] = {
        {{"-platform", "xcb", "--pdf", "o.pdf", Sheet()}, {}, "„xcb“", "-platform", false},
        {{"--pdf", "o.pdf", Sheet()}, {"QT_QPA_PLATFORM=bogus"}, "„bogus“", "QT_QPA_PLATFORM", false},
        {{"-platform", "xcb", Sheet()}, {}, "„xcb“", "-platform", true},
        {{Sheet()}, {"QT_QPA_PLATFORM=bogus"}, "„bogus“", "QT_QPA_PLATFORM", true},
    };
    for (const Case& c : cases) {
        const std::string what = (c.args.join(' ') + ' ' + c.env.join(' ')).toStdString();
        ProgramRun r = Start(c.args, c.env);
        ASSERT_TRUE(r.finished) << what;
        EXPECT_FALSE(r.crashed) << what << r.Err().toStdString();
        EXPECT_EQ(r.exitCode, 1) << what;
        EXPECT_TRUE(r.Err().contains(QString::fromUtf8(c.name))) << what << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(QString::fromUtf8(c.how))) << what << r.Err().toStdString();
        EXPECT_EQ(r.Err().contains("markreckon --pdf AUSGABE.pdf"), c.bSuggestPdf)
            << what << r.Err().toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("o.pdf"))) << what;
    }
}

// The minimal platform has no font database: every letter would be a box, so nothing is written.
TEST_F(Headless, NoFontIsNoSheet) {
    ProgramRun r = Start({"-platform", "minimal", "--pdf", "m.pdf", Sheet()});
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.crashed) << r.Err().toStdString();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.Err().contains("keine Schrift")) << r.Err().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("m.pdf")));
}
} // namespace
