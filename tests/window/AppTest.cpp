// InitInstance as main() runs it: the window, the desktop registration and the command line.
#include "base/Settings.h"
#include "start/FontWarmUp.h"
#include "support/Scripted.h"
#include "tests/support/Win1252Bytes.h"
#include "widgets/PrintDialogs.h"
#include "window/MainFrame.h"
#include "window/MarkReckonApp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// Fills the command by hand, so these tests start the program without going through the parser of
// the command line.
CCommandLineInfo Command(CCommandLineInfo::ShellCommand command, const QString& file = {}) {
    CCommandLineInfo info;
    info.m_nShellCommand = command;
    info.m_strFileName = file;
    return info;
}

#ifndef _WIN32 // the desktop file; the Windows registration has its own tests
TEST(App, StartsWithANewSheetAndRegistersTheDocumentType) {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A file left by an earlier run would hide a registration that never happened, and would break
    // the check below that it has not happened yet.
    QFile::remove(data + "/applications/markreckon.desktop");
    CMarkReckonApp app;
    ASSERT_TRUE(app.InitInstance(Command(CCommandLineInfo::FileNew)));
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(app.GetMainFrame()->isVisible());
    EXPECT_EQ(app.GetMainFrame()->windowTitle(), "Unbenannt[*] - MarkReckon");
    EXPECT_TRUE(app.GetMainFrame()->acceptDrops());
    // The registration waits for the window's first picture and ends before the program does.
    QFile desktop(data + "/applications/markreckon.desktop");
    EXPECT_FALSE(desktop.exists());
    QDeadlineTimer deadline(10000);
    // The first paint is delivered by the event loop, which InitInstance does not run to its end,
    // so the test turns it itself. The ten seconds keep a window that is never painted from
    // hanging the test; the checks after the loop then report it.
    while (!app.AfterFirstPaint().Done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(app.GetMainFrame()->windowHandle()->isExposed());
    // The desktop file is read only after ExitInstance, because the registration may still be
    // under way when the loop ends. The main frame is gone from here on.
    app.ExitInstance();
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly)) << data.toStdString();
    EXPECT_TRUE(desktop.readAll().contains(QCoreApplication::applicationFilePath().toUtf8()));
}
#endif

TEST(App, OpensTheFileOfTheCommandLine) {
    QTemporaryDir dir;
    QString path = dir.filePath("bogen.mrk");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length 5 is given because the zero bytes would otherwise end the text early. The literal
    // is split after \x02 since a hex escape takes every hex digit that follows, and A and B are
    // such digits. The bytes are a length of 2, the answers "AB" and two zeros.
    f.write(QByteArray("\x02"
                       "AB"
                       "\x00\x00",
                       5));
    f.close();
#ifndef _WIN32
    const QString xbel =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recently-used.xbel";
    QFile::remove(xbel);
#endif
    CMarkReckonApp app;
    // This turns off the registration of the document type; the desktop's recent list, checked
    // further down, is written all the same.
    app.m_bRegisterShell = false;
    ASSERT_TRUE(app.InitInstance(Command(CCommandLineInfo::FileOpen, path)));
    EXPECT_EQ(app.GetMainFrame()->GetActiveDocument()->m_data.m_strAnswers, "AB");
    EXPECT_EQ(app.GetMainFrame()->windowTitle(), "bogen.mrk[*] - MarkReckon");
    EXPECT_EQ(GetRecentFiles().value(0), path);
#ifndef _WIN32
    // The desktop's list of recent documents waits for the window's first picture.
    EXPECT_FALSE(QFile::exists(xbel));
    QDeadlineTimer deadline(10000);
    while (!app.AfterFirstPaint().Done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QFile list(xbel);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The list names files as encoded URLs, so the path is converted before it is looked for.
    EXPECT_TRUE(list.readAll().contains(QUrl::fromLocalFile(path).toEncoded()));
    app.ExitInstance();
    // The data folder is shared by the tests of this process, so the list is removed again.
    QFile::remove(xbel);
#endif
}

// A file of another program named on the command line: the window start says so, a print only prints.
TEST(App, FileOfAnotherProgramIsSaidOnlyWhenTheWindowStarts) {
    QTemporaryDir dir;
    QString path = dir.filePath("liste.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first five bytes are a complete sheet and the nine of " und mehr" follow it, 14 in all.
    // The sheet can therefore be read, but the rest shows that the file is not one of this
    // program's.
    f.write("\x02"
            "AB"
            "\x00\x00 und mehr",
            14);
    f.close();
    {
        // The block ends this program object before the second one is made for the print.
        CMarkReckonApp app;
        app.m_bRegisterShell = false;
        Scripted::ExpectBox(IDOK);
        ASSERT_TRUE(app.InitInstance(Command(CCommandLineInfo::FileOpen, path)));
        // TakeBoxes also empties the record, so the check at the end of the test sees the boxes of
        // the print alone.
        ASSERT_EQ(Scripted::TakeBoxes().size(), 1u);
        EXPECT_EQ(app.GetMainFrame()->GetActiveDocument()->m_data.m_strAnswers, "AB");
        // Leaves no unsaved change behind when the window goes away at the end of the block.
        app.GetMainFrame()->GetActiveDocument()->SetModifiedFlag(FALSE);
    }
    CMarkReckonApp app;
    app.m_bRegisterShell = false;
    CCommandLineInfo info = Command(CCommandLineInfo::FilePrintPdf, path);
    info.m_strPdfPath = dir.filePath("out.pdf");
    // False means that there is no window to run, not that something failed. Whether the print
    // succeeded is told by m_nExitCode, here 0.
    EXPECT_FALSE(app.InitInstance(info));
    EXPECT_EQ(app.m_nExitCode, 0);
    EXPECT_TRUE(Scripted::Boxes().empty());
}

TEST(App, AFileThatCannotBeOpenedEndsTheStart) {
    QTemporaryDir dir;
    CMarkReckonApp app;
    app.m_bRegisterShell = false;
    // The answer has to be in place before InitInstance, since a box without one fails the test.
    Scripted::ExpectBox(IDOK);
    EXPECT_FALSE(app.InitInstance(Command(CCommandLineInfo::FileOpen, dir.filePath("fehlt.mrk"))));
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONSTOP | MB_OK);
    EXPECT_NE(Scripted::Boxes()[0].text.find("fehlt.mrk"), std::string::npos);
    // Both a frame that was never made and one that stays hidden are accepted.
    EXPECT_FALSE(app.GetMainFrame() && app.GetMainFrame()->isVisible());
}

// Printing from the command line ends the program: status 0 when the sheet was printed, else 1
// after a German message; the window never comes up.
TEST(App, PrintCommandsPrintAndEnd) {
    QTemporaryDir dir;
    QFile sheet(dir.filePath("bogen.mrk"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(QByteArray("\x02"
                           "AB"
                           "\x02"
                           "AC"
                           "\x00",
                           7));
    sheet.close();
    // With no printer and no default one, the printer cases give the same result on every machine,
    // whatever is installed there.
    PrintHooks hooks;
    hooks.printers = [] { return QStringList{}; };
    hooks.defaultPrinter = [] { return QString(); };
    SetPrintHooks(hooks);
    struct Case {
        CCommandLineInfo::ShellCommand command;
        QString file, pdf, printer;
        int exitCode;
        const char* message; // part of the box, or null for none
    };
    // Only the first case can succeed. The second writes into a folder that does not exist, the
    // third reads a file that does not exist, the fourth needs a default printer and the last
    // names a printer missing from the empty list.
    const Case cases[] = {
        {CCommandLineInfo::FilePrintPdf, sheet.fileName(), dir.filePath("out.pdf"), {}, 0, nullptr},
        {CCommandLineInfo::FilePrintPdf,
         sheet.fileName(),
         dir.filePath("fehlt/out.pdf"),
         {},
         1,
         "kann nicht geschrieben werden"},
        {CCommandLineInfo::FilePrintPdf,
         dir.filePath("fehlt.mrk"),
         dir.filePath("x.pdf"),
         {},
         1,
         "kann nicht geöffnet werden"},
        {CCommandLineInfo::FilePrint, sheet.fileName(), {}, {}, 1, "kein Standarddrucker"},
        {CCommandLineInfo::FilePrintTo, sheet.fileName(), {}, "Büro", 1, "nicht bekannt"},
    };
    for (const Case& c : cases) {
        // A new program object for each case, so no exit code or window carries over.
        CMarkReckonApp app;
        app.m_bRegisterShell = false;
        CCommandLineInfo info = Command(c.command, c.file);
        info.m_strPdfPath = c.pdf;
        info.m_strPrinterName = c.printer;
        // An answer is prepared only where a message is due: one left unused would fail the test
        // at its end, as would a box in the successful case.
        if (c.message)
            Scripted::ExpectBox(IDOK);
        EXPECT_FALSE(app.InitInstance(info));
        EXPECT_EQ(app.m_nExitCode, c.exitCode) << c.file.toStdString();
        EXPECT_FALSE(app.GetMainFrame() && app.GetMainFrame()->isVisible());
        std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find(c.message), std::string::npos) << boxes[0].text;
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("out.pdf")));
    // The hooks outlive this test, so they are reset for those that follow.
    SetPrintHooks({});
}

// QtGui brings fontconfig into the process: the warm-up finds it and runs; starting or waiting
// again changes nothing.
#ifndef _WIN32 // fontconfig
TEST(FontWarmUp, ReadsTheConfigurationOnAThreadOfItsOwn) {
    CFontWarmUp fonts;
    fonts.Start();
    EXPECT_TRUE(fonts.Started()) << "fontconfig's FcInit is not in the process";
    fonts.Start();
    fonts.Wait();
    // Wait has joined the work and cleared the started state, so the second Wait below finds
    // nothing to wait for and has to return at once.
    EXPECT_FALSE(fonts.Started());
    fonts.Wait();
}
#endif
} // namespace
