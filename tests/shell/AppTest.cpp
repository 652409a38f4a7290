// InitInstance as main() runs it: the window, the desktop registration and the command line.
#include "app/MainFrame.h"
#include "app/MarkReckonApp.h"
#include "framework/Settings.h"
#include "support/Scripted.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds the parsed command line directly, so a test chooses the kind of start without going
// through argument text; without a file the name stays empty.
CCommandLineInfo Command(CCommandLineInfo::ShellCommand command, const QString& file = {}) {
    CCommandLineInfo info;
    info.m_nShellCommand = command;
    info.m_strFileName = file;
    return info;
}

TEST(App, StartsWithANewSheetAndRegistersTheDocumentType) {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An entry left by an earlier run would satisfy the checks below even if this start wrote
    // nothing.
    QFile::remove(data + "/applications/markreckon.desktop");
    CMarkReckonApp app;
    ASSERT_TRUE(app.InitInstance(Command(CCommandLineInfo::FileNew)));
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(app.GetMainFrame()->isVisible());
    EXPECT_EQ(app.GetMainFrame()->windowTitle(), "Unbenannt[*] - MarkReckon");
    EXPECT_TRUE(app.GetMainFrame()->acceptDrops());
    QFile desktop(data + "/applications/markreckon.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly)) << data.toStdString();
    EXPECT_TRUE(desktop.readAll().contains(QCoreApplication::applicationFilePath().toUtf8()));
    app.ExitInstance();
    EXPECT_EQ(app.GetMainFrame(), nullptr);
}

TEST(App, OpensTheFileOfTheCommandLine) {
    QTemporaryDir dir;
    QString path = dir.filePath("bogen.mrk");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data holds zero bytes, at which a plain C string would end:
    // 1 + 2 + 2 = 5. The literal is split after \x02 because A and B are hex digits too and would
    // be read as part of the escape.
    f.write(QByteArray("\x02"
                       "AB"
                       "\x00\x00",
                       5));
    f.close();
    CMarkReckonApp app;
    app.m_bRegisterShell = false;
    ASSERT_TRUE(app.InitInstance(Command(CCommandLineInfo::FileOpen, path)));
    EXPECT_EQ(app.GetMainFrame()->GetActiveDocument()->m_data.m_strAnswers, "AB");
    EXPECT_EQ(app.GetMainFrame()->windowTitle(), "bogen.mrk[*] - MarkReckon");
    EXPECT_EQ(GetRecentFiles().value(0), path);
}

TEST(App, AFileThatCannotBeOpenedEndsTheStart) {
    QTemporaryDir dir;
    CMarkReckonApp app;
    app.m_bRegisterShell = false;
    // The answer is queued first, since the box comes up inside InitInstance.
    Scripted::ExpectBox(IDOK);
    EXPECT_FALSE(app.InitInstance(Command(CCommandLineInfo::FileOpen, dir.filePath("fehlt.mrk"))));
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONSTOP | MB_OK);
    EXPECT_NE(Scripted::Boxes()[0].text.find("fehlt.mrk"), std::string::npos);
    // A missing frame and a hidden one both pass; the null test must stand first.
    EXPECT_FALSE(app.GetMainFrame() && app.GetMainFrame()->isVisible());
}

TEST(App, PrintCommandsSayTheyAreNotAvailableYet) {
    for (auto command :
         {CCommandLineInfo::FilePrint, CCommandLineInfo::FilePrintTo, CCommandLineInfo::FilePrintPdf}) {
        CMarkReckonApp app;
        app.m_bRegisterShell = false;
        Scripted::ExpectBox(IDOK);
        // No bogen.mrk is created here, so the text expected below also shows that the refusal
        // comes ahead of any complaint about the file.
        EXPECT_FALSE(app.InitInstance(Command(command, "bogen.mrk")));
        // at(0) throws if no box came up, which fails the test instead of reading past the end.
        EXPECT_EQ(Scripted::TakeBoxes().at(0).text, "Drucken ist in dieser Fassung noch nicht verfügbar.");
    }
}
} // namespace
