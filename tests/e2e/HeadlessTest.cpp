// Print runs and window starts of the real binary where there is no screen, and where the
// surface has no font.
#include "FolderTest.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Linux's displays only. On Windows every session has its desktop and its one platform (no DISPLAY or
// WAYLAND_DISPLAY to be missing), a PDF draws with that platform's font database, and a platform that
// fails to start in a program without a console is shown by Qt in a message box of its own, which
// waits for someone to close it.
#ifndef _WIN32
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

// A platform the user chose for a window that cannot start is named, and --pdf is suggested.
TEST_F(Headless, APlatformThatFailsIsNamed) {
    struct Case {
        QStringList args;
        QStringList env;
        const char* name;
        const char* how;
    } cases[] = {
        {{"-platform", "xcb", Sheet()}, {}, "„xcb“", "-platform"},
        {{Sheet()}, {"QT_QPA_PLATFORM=bogus"}, "„bogus“", "QT_QPA_PLATFORM"},
    };
    for (const Case& c : cases) {
        const std::string what = (c.args.join(' ') + ' ' + c.env.join(' ')).toStdString();
        ProgramRun r = Start(c.args, c.env);
        ASSERT_TRUE(r.finished) << what;
        EXPECT_FALSE(r.crashed) << what << r.Err().toStdString();
        EXPECT_EQ(r.exitCode, 1) << what;
        EXPECT_TRUE(r.Err().contains(QString::fromUtf8(c.name))) << what << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(QString::fromUtf8(c.how))) << what << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains("markreckon --pdf AUSGABE.pdf")) << what << r.Err().toStdString();
    }
}

// A PDF starts no platform and builds no Qt font list: a platform that cannot start, or one without
// a font database, changes nothing, Qt's plugin loader (which it reports under QT_DEBUG_PLUGINS) is
// never asked for a platform, and the dynamic loader (LD_DEBUG) never maps QtGui.
TEST_F(Headless, APdfStartsNoPlatform) {
    const QStringList runs[][2] = {
        {{"-platform", "xcb", "--pdf", "o.pdf", Sheet()}, {"QT_DEBUG_PLUGINS=1", "LD_DEBUG=files"}},
        {{"--pdf", "o.pdf", Sheet()}, {"QT_QPA_PLATFORM=bogus", "QT_DEBUG_PLUGINS=1", "LD_DEBUG=files"}},
        {{"-platform", "minimal", "--pdf", "o.pdf", Sheet()}, {"QT_DEBUG_PLUGINS=1", "LD_DEBUG=files"}},
    };
    for (const auto& [args, env] : runs) {
        const std::string what = (args.join(' ') + ' ' + env.join(' ')).toStdString();
        QFile::remove(dir.filePath("o.pdf"));
        ProgramRun r = Start(args, env);
        ASSERT_TRUE(r.finished) << what;
        EXPECT_FALSE(r.crashed) << what << r.Err().toStdString();
        EXPECT_EQ(r.exitCode, 0) << what << r.Err().toStdString();
        EXPECT_FALSE(r.Err().contains("platforms")) << what << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains("file=libQt6Core.so")) << what << "no loader report";
        EXPECT_FALSE(r.Err().contains("libQt6Gui")) << what << r.Err().toStdString();
        const QString page = PdfText(dir.filePath("o.pdf"));
        EXPECT_TRUE(page.contains("Auswertung von 'beispiel.mrk'")) << what << page.toStdString();
    }
}
} // namespace
#endif
