// Print, preview and printer set-up from the main window reach the print drivers with the sheet.
#include "readers/ImportResource.h"
#ifndef _WIN32
#include "support/CupsServer.h"
#endif
#include "support/ProgramRun.h"
#include "support/Scripted.h"
#include "widgets/Dialog.h"
#include "widgets/PrintDialogs.h"
#include "window/MainFrame.h"
#include "window/MarkReckonApp.h"
#include "window/MarkReckonView.h"
#include "window/Resource.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Each test starts with an unsaved sheet of five answers and five solutions that is filled in but
// not yet evaluated; tests that print it call EvaluateSilently first.
class PrintCommands : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramResources();
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->OnNewDocumentAtStart());
        frame->show();
        frame->GetActiveDocument()->m_data.m_strAnswers = "ABCDE";
        frame->GetActiveDocument()->m_data.m_strSolutions = "ABC*A";
        // The strings were written straight into the document, past the form, so the view has to
        // be told of them separately.
        frame->GetActiveView()->OnUpdate();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Hooks set by a test can hold references to locals of its body, which are gone by now, so
        // they are dropped before the frame is destroyed.
        SetPrintHooks({});
        frame.reset();
    }
    // The next preview is shown, its title and page count noted, and closed.
    static void ShowPreviewAndNote(QString& title, int& pages) {
        // Only installs the hook; the preview opens when the caller triggers its command. The
        // caller's title and pages are held by reference and must still exist then.
        PrintHooks hooks;
        hooks.dialog = [&title, &pages](PrintDialogRequest& request) {
            EXPECT_EQ(request.kind, PrintDialogRequest::Preview);
            request.pDialog->show();
            // Lets the shown preview handle its pending events before its page count is read.
            QApplication::processEvents();
            title = request.pDialog->windowTitle();
            // Without a preview widget, pages keeps the caller's -1 and the page check there
            // fails.
            if (auto* widget = request.pDialog->findChild<QPrintPreviewWidget*>())
                pages = widget->pageCount();
            request.pDialog->close();
            return IDCANCEL;
        };
        SetPrintHooks(hooks);
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(PrintCommands, PreviewShowsTheEvaluatedSheetUnderTheDocumentTitle) {
    QAction* preview = frame->GetAction(ID_FILE_PRINT_PREVIEW);
    // Holds only because SetUp leaves the sheet unevaluated; evaluating it is what enables the
    // command.
    EXPECT_FALSE(preview->isEnabled());
    frame->GetActiveView()->EvaluateSilently();
    ASSERT_TRUE(preview->isEnabled());
    QString title;
    int pages = -1;
    ShowPreviewAndNote(title, pages);
    preview->trigger();
    EXPECT_EQ(title, "Unbenannt - MarkReckon");
    EXPECT_EQ(pages, 1);
}

// "Gruppenauswertung...": a key through the import dialog, answer files from one file dialog (a file
// that cannot be read is named), the report in the preview; the sheet itself stays as it was.
TEST_F(PrintCommands, GroupReportShowsTheChosenFilesInThePreview) {
    QTemporaryDir dir;
    // Returns the full path. The file is closed when f goes out of scope, so the bytes are on disk
    // before the program reads them.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString key = write("key.txt", "ABCDE*ABCD\n");
    // The last path is never written, which makes it the unreadable file, while b.txt holds only
    // three answers for a key of ten.
    const QStringList answers{write("a.txt", "ABCDEAABCD"), write("b.txt", "ABC"), dir.filePath("fehlt.txt")};
    // Has to be pushed before the command is triggered, because it runs while the import dialog is
    // open. The replies for the file dialog and the message about the missing file are queued here
    // too, since both come up before trigger returns.
    PushModalHook([&](CDialog* dlg) {
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(IDC_IMPORT_FILE))->setText(key);
        dlg->ClickButton(IDC_IMPORT);
        Scripted::ExpectBox(IDYES); // "Es wurden 10 Fragen importiert ..."
        dlg->ClickButton(IDC_ACCEPT);
        Scripted::ExpectFileDialog(answers.join(QLatin1Char('\n')));
        Scripted::ExpectBox(IDOK); // the file that is missing
    });
    QString title;
    int pages = -1;
    ShowPreviewAndNote(title, pages);
    QAction* group = frame->GetAction(ID_TOOLS_GROUP_REPORT);
    ASSERT_TRUE(group && group->isEnabled());
    group->trigger();
    EXPECT_EQ(title, "Gruppenauswertung");
    EXPECT_EQ(pages, 2);
    ASSERT_FALSE(Scripted::FileDialogs().empty());
    EXPECT_TRUE(Scripted::FileDialogs().back().flags & OFN_ALLOWMULTISELECT);
    const std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
    // Box 0 is the import question and box 1 names the missing file, so the readable files caused
    // no message.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("fehlt.txt"), std::string::npos) << boxes[1].text;
    // The imported key ABCDE*ABCD went into the report only and did not replace the solutions of
    // the open sheet.
    EXPECT_EQ(frame->GetActiveDocument()->m_data.m_strSolutions.Bytes(), "ABC*A");
}

TEST_F(PrintCommands, CancelledPrintDialogPrintsNothingAndSaysNothing) {
    frame->GetActiveView()->EvaluateSilently();
    int dialogs = 0;
    PrintHooks hooks;
    // Supplies a printer list of its own, so the test does not depend on the printers of the
    // machine.
    hooks.printers = [] { return QStringList{"Büro"}; };
    hooks.defaultPrinter = [] { return QString("Büro"); };
    hooks.dialog = [&](PrintDialogRequest& request) {
        ++dialogs;
        EXPECT_EQ(request.kind, PrintDialogRequest::Print);
        return IDCANCEL;
    };
    bool ran = false;
    // Notes whether a print run was reached at all; after the cancel it must still be false.
    hooks.beforeRun = [&](QPrinter&, const QString&) { ran = true; };
    SetPrintHooks(hooks);
    // The key goes to the answers field and not to the frame, which shows that the shortcut also
    // works while a field is being edited.
    QTest::keyClick(frame->GetActiveView()->GetDlgItem(IDC_ANSWERS), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(ran);
}

// A sheet that was never saved prints as the window names it, whether from the print dialog or from
// the preview's print button, also after another sheet was printed.
TEST_F(PrintCommands, AnUnsavedSheetPrintsToPdfUnderItsWindowName) {
    frame->GetActiveView()->EvaluateSilently();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Puts the name of another sheet on the shared printer first, so a print that does not set its
    // own name would show up in the PDF title.
    AppPrinter().setDocName(QStringLiteral("anderer.mrk"));
    for (UINT command : {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT}) {
        // The command number gives each round its own file, so the second round cannot pass on the
        // PDF left by the first.
        const QString out = dir.filePath(QStringLiteral("aus%1.pdf").arg(command));
        PrintHooks hooks;
        // Serves both rounds: for the preview it prints through the preview widget and closes the
        // window, for the print command it just accepts.
        hooks.dialog = [](PrintDialogRequest& request) {
            if (request.kind == PrintDialogRequest::Preview) {
                request.pDialog->show();
                QApplication::processEvents();
                if (auto* widget = request.pDialog->findChild<QPrintPreviewWidget*>())
                    widget->print();
                request.pDialog->close();
            }
            return IDOK;
        };
        hooks.beforeRun = [&out](QPrinter& printer, const QString&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
        };
        SetPrintHooks(hooks);
        frame->GetAction(command)->trigger();
        SetPrintHooks({});
        // The printer object is shared and outlives the round, so the file name is taken off it
        // again.
        AppPrinter().setOutputFileName(QString());
        ASSERT_TRUE(QFile::exists(out)) << "command " << command;
        const ToolRun info = Tool(QStringLiteral("pdfinfo"), {out});
        ASSERT_TRUE(info.bOk) << "command " << command;
        // The line break right after the name makes the match exact: "Unbenannt - MarkReckon"
        // would fail just as "anderer.mrk" would.
        EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("(^|\\n)Title: +Unbenannt\\n"))))
            << "command " << command << ": " << info.out.toStdString();
    }
}

#ifndef _WIN32 // a private CUPS server
// "Drucken" on a queue of a real print service that refuses the job: a message, not silence; once
// when the queue refuses before the job, once when it starts refusing as the job is handed over.
TEST(PrintService, ARefusedJobFromTheWindowIsReported) {
    // Uses no fixture, because the environment must point to the private server before the
    // program's resources and frame are set up.
    CCupsServer cups;
    if (!cups.Unavailable().isEmpty())
        GTEST_SKIP() << "no private print service: " << cups.Unavailable().toStdString();
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Etage2"), true)) << cups.Log().toStdString();
    // Before anything in this process asks the print service.
    const QProcessEnvironment env = cups.Env();
    for (const char* name : {"CUPS_SERVER", "HOME"})
        qputenv(name, env.value(QString::fromLatin1(name)).toLocal8Bit());
    InitProgramResources();
    CMainFrame frame;
    ASSERT_TRUE(frame.OnNewDocumentAtStart());
    frame.GetActiveDocument()->m_data.m_strAnswers = "ABCDE";
    frame.GetActiveDocument()->m_data.m_strSolutions = "ABC*A";
    frame.GetActiveView()->OnUpdate();
    frame.GetActiveView()->EvaluateSilently();
    // Makes sure the program picked the private queue before anything is printed.
    ASSERT_EQ(AppPrinter().printerName(), QStringLiteral("Etage2"));
    // Pairs the moment of refusal with the start of the message expected for it.
    struct Case {
        bool bRejectAtSubmission;
        const char* said;
    };
    for (const Case c :
         {Case{false, "Der Drucker „Etage2“ nimmt zurzeit keine Druckaufträge an; es wurde nichts "
                      "gedruckt."},
          Case{true, "Der Drucker „Etage2“ hat den Druckauftrag abgelehnt; es wurde nichts gedruckt."}}) {
        SCOPED_TRACE(c.said);
        // Sets the queue state anew in each round. The first round leaves the queue rejecting, so
        // the second must accept again to get as far as the handover.
        ASSERT_TRUE(cups.Run(
            c.bRejectAtSubmission ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"), {"Etage2"}));
        PrintHooks hooks;
        hooks.dialog = [](PrintDialogRequest&) { return IDOK; };
        // Runs after the dialog was accepted and before the job is handed over, so in the second
        // round the queue turns to rejecting in between.
        hooks.beforeRun = [&](QPrinter&, const QString&) {
            if (c.bRejectAtSubmission) {
                EXPECT_TRUE(cups.Run(QStringLiteral("cupsreject"), {"Etage2"}));
            }
        };
        SetPrintHooks(hooks);
        Scripted::ExpectBox(IDOK);
        frame.GetAction(ID_FILE_PRINT)->trigger();
        SetPrintHooks({});
        ASSERT_FALSE(Scripted::Boxes().empty());
        // Position 0 means the message must begin with the expected sentence; more text may follow
        // it.
        EXPECT_TRUE(Scripted::Boxes().back().text.find(c.said) == 0) << Scripted::Boxes().back().text;
        EXPECT_EQ(Scripted::Boxes().back().style, MB_ICONSTOP | MB_OK);
    }
    // Neither refused round may leave a job behind, which also makes the count of one below belong
    // to the last print alone.
    EXPECT_TRUE(cups.Jobs().isEmpty()) << cups.Jobs().join('\n').toStdString();
    // Accepting again, the same command prints without a word.
    ASSERT_TRUE(cups.Run(QStringLiteral("cupsaccept"), {"Etage2"}));
    ASSERT_TRUE(cups.Run(QStringLiteral("cupsdisable"), {"Etage2"})); // held, so it can be counted
    PrintHooks hooks;
    hooks.dialog = [](PrintDialogRequest&) { return IDOK; };
    SetPrintHooks(hooks);
    // No box reply is queued for this print, as none is expected.
    frame.GetAction(ID_FILE_PRINT)->trigger();
    SetPrintHooks({});
    EXPECT_EQ(cups.Jobs().size(), 1) << cups.Log().toStdString();
}
#endif
} // namespace
