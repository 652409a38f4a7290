// /p and /pt against a real print service of the test's own: a job the queue refuses is no success,
// a paused queue that holds the job is, and a service that cannot be reached is named as such.
#include "FolderTest.h"
#include "support/CupsServer.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

namespace {
class PrintService : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        if (!cups.Unavailable().isEmpty())
            GTEST_SKIP() << "no private print service: " << cups.Unavailable().toStdString();
        ASSERT_TRUE(cups.AddQueue("Etage2", true)) << cups.Log().toStdString();
        ASSERT_TRUE(cups.AddQueue("Buero")) << cups.Log().toStdString();
    }
    ProgramRun Print(const QStringList& args, const QString& server = {}) {
        QProcessEnvironment env = cups.Env(OffscreenEnvironment(dir.path()));
        if (!server.isEmpty())
            env.insert("CUPS_SERVER", server);
        return RunProgram(QStringLiteral(MARKRECKON_BINARY), args, RunSetup().Env(env).TimeoutMs(60000));
    }
    QString Sheet() const { return QStringLiteral(MARKRECKON_EXAMPLES "/beispiel.mrk"); }

    CCupsServer cups;
};

TEST_F(PrintService, ARefusedJobIsReportedWithStatusOne) {
    ASSERT_TRUE(cups.Run("cupsreject", {"Etage2"}));
    ASSERT_TRUE(cups.Run("cupsreject", {"-r", "Toner leer", "Buero"}));
    struct Case {
        QStringList args;
        const char* printer;
        const char* reason;
    };
    const Case cases[] = {
        {{"/p", Sheet()}, "Etage2", "„cupsaccept Etage2“"},
        {{"/pt", Sheet(), "Buero"}, "Buero", "„cupsaccept Buero“"},
        {{"-pt", Sheet(), "Buero", "treiber", "port"}, "Buero", "„cupsaccept Buero“"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ProgramRun r = Print(c.args);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1) << r.Err().toStdString();
        EXPECT_TRUE(
            r.Err().contains(QStringLiteral("Der Drucker „%1“ nimmt zurzeit keine Druckaufträge an; es "
                                            "wurde nichts gedruckt.")
                                 .arg(QString::fromUtf8(c.printer))))
            << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains(QString::fromUtf8(c.reason))) << r.Err().toStdString();
    }
    EXPECT_TRUE(cups.Jobs().isEmpty()) << cups.Jobs().join('\n').toStdString();
}

// A paused queue takes the job and holds it: printed as far as the program can tell.
TEST_F(PrintService, APausedQueueHoldsTheJobAndThatIsSuccess) {
    ASSERT_TRUE(cups.Run("cupsdisable", {"Etage2"}));
    ASSERT_TRUE(cups.Run("cupsdisable", {"Buero"}));
    for (const QStringList& args : {QStringList{"/p", Sheet()}, QStringList{"/pt", Sheet(), "Buero"}}) {
        ProgramRun r = Print(args);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    }
    const QStringList jobs = cups.Jobs();
    ASSERT_EQ(jobs.size(), 2) << jobs.join('\n').toStdString() << cups.Log().toStdString();
    EXPECT_TRUE(jobs[0].startsWith("Etage2-")) << jobs[0].toStdString();
    EXPECT_TRUE(jobs[1].startsWith("Buero-")) << jobs[1].toStdString();
}

TEST_F(PrintService, AServiceThatCannotBeReachedIsNamed) {
    for (const QStringList& args : {QStringList{"/p", Sheet()}, QStringList{"/pt", Sheet(), "Buero"}}) {
        ProgramRun r = Print(args, dir.filePath("kein-cups.sock"));
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.Err().contains("Der Druckdienst ist nicht erreichbar; es kann nicht gedruckt werden."))
            << r.Err().toStdString();
        EXPECT_FALSE(r.Err().contains("Standarddrucker")) << r.Err().toStdString();
    }
    // With the service there, an unknown printer is named with the ones there are.
    for (const QStringList& args : {QStringList{"/pt", Sheet(), "KeinSolcher"},
                                    QStringList{"-pt", Sheet(), "KeinSolcher", "treiber", "port"}}) {
        ProgramRun r = Print(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.Err().contains("Der Drucker „KeinSolcher“ ist nicht bekannt."))
            << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains("Buero")) << r.Err().toStdString();
    }
    // And without a default printer, that is what is said.
    ASSERT_TRUE(cups.Run("lpadmin", {"-x", "Etage2"}));
    ProgramRun r = Print({"/p", Sheet()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.Err().contains("Es ist kein Standarddrucker eingerichtet.")) << r.Err().toStdString();
}
} // namespace
