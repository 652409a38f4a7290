// The form's tool commands reach their dialogs and take their results over; the view prints its sheet.
#include "ViewFixture.h"
#include "tests/support/Win1252Bytes.h"

#include "dialogs/GradesResource.h"
#include "print/Print.h"
#include "readers/ImportResource.h"
#include "widgets/Dialog.h"

#include "support/ProgramRun.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {
// The cast gives null when the id is missing from the dialog or belongs to another kind of
// control, so pass only ids of line edits.
QLineEdit* DlgField(CDialog* dlg, int id) {
    return qobject_cast<QLineEdit*>(dlg->GetDlgItem(id));
}

class ToolsTest : public ViewTest {
protected:
    QTemporaryDir dir;
    // The file is closed when f goes out of scope, so the bytes are on disk by the time the caller
    // uses the path.
    QString WriteFile(const char* name, const QByteArray& bytes) {
        QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Puts a sheet into the form as an import would and evaluates it, answering the summary box.
    void EvaluateSheet(const std::string& answers, const std::string& solutions) {
        view.m_editAnswers->SetWindowText(W(answers));
        view.m_editSolutions->SetWindowText(W(solutions));
        // The summary box opens during the click, so its answer has to be waiting beforehand.
        Scripted::ExpectBox(IDOK);
        ClickEvaluate();
        ASSERT_TRUE(view.m_bEvaluated);
    }
};

TEST_F(ToolsTest, ImportedSolutionsReachTheFormAfterAccept) {
    // The line with the small b is left out, while the star counts as an entry: A, * and E remain,
    // three questions from four lines.
    const QString path = WriteFile("key.txt", "1 A\n2 b\n3 *\n4 E\n");
    // Set by hand, without an evaluation, so that the import has something to withdraw.
    view.m_bEvaluated = TRUE;
    // The hook must be in place before the command, which does not return until its dialog is
    // closed; the hook works the dialog from within. The second box answer is queued inside it,
    // right before the click that asks for it.
    PushModalHook([&](CDialog* dlg) {
        DlgField(dlg, IDC_IMPORT_FILE)->setText(path);
        dlg->ClickButton(IDC_IMPORT);
        EXPECT_EQ(DlgField(dlg, IDC_IMPORTED_SOLUTIONS)->text(), "A*E");
        Scripted::ExpectBox(IDYES); // "Es wurden 3 Fragen importiert ..."
        dlg->ClickButton(IDC_ACCEPT);
    });
    view.OnImportSolutions();
    EXPECT_EQ(Text(IDC_SOLUTIONS), "A*E");
    EXPECT_EQ(Text(IDC_SOLUTIONS_COUNT), "3");
    EXPECT_EQ(doc.m_data.m_strSolutions, "A*E");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(view.m_bEvaluated);
}

TEST_F(ToolsTest, CancelledSolutionImportChangesNothing) {
    Type(IDC_SOLUTIONS, "abc");
    // Typing has marked the document as changed. Clearing the mark makes sure that a change seen
    // afterwards could come only from the cancelled import.
    doc.SetModifiedFlag(FALSE);
    PushModalHook([](CDialog* dlg) { dlg->ClickButton(IDCANCEL); });
    view.OnImportSolutions();
    EXPECT_EQ(Text(IDC_SOLUTIONS), "ABC");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ToolsTest, AnswerImportYesFillsTheFieldNoLeavesIt) {
    const QString path = WriteFile("answers.txt", "1. A\n2. b\n3. *\n");
    // The file dialog comes first and the question second. The question is asked after the file
    // has been read, so answering No must leave both the field and the document as they were.
    Scripted::ExpectFileDialog(path);
    Scripted::ExpectBox(IDNO);
    view.OnImportAnswers();
    EXPECT_EQ(Text(IDC_ANSWERS), "");
    EXPECT_FALSE(doc.IsModified());

    Scripted::ExpectFileDialog(path);
    Scripted::ExpectBox(IDYES);
    view.OnImportAnswers();
    // As with the solutions, the small b is dropped, which leaves A and the star: two questions,
    // the number named in the box.
    EXPECT_EQ(Text(IDC_ANSWERS), "A*");
    EXPECT_EQ(doc.m_data.m_strAnswers, "A*");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(
        Scripted::Boxes().back().text,
        "Es wurden 2 Fragen importiert. Sollen diese jetzt übernommen\nwerden (die bisherigen Daten werden "
        "dabei überschrieben)?");

    Scripted::ExpectFileDialog(std::nullopt); // cancelled: nothing else happens
    view.OnImportAnswers();
}

// An import that brings exactly the text already in the field is still a change: the old
// evaluation is withdrawn and the sheet counts as edited.
TEST_F(ToolsTest, ImportOfTheSameTextAgainWithdrawsTheEvaluation) {
    const QString key = WriteFile("key.txt", "1 A\n2 *\n3 E\n");
    const QString answers = WriteFile("answers.txt", "1. A\n2. B\n3. E\n");
    // Both imports go through the same checks. Their files yield "A*E" and "ABE", exactly what
    // EvaluateSheet puts into the fields below, so neither import alters any text.
    const std::function<void()> imports[] = {
        [&] {
            PushModalHook([&](CDialog* dlg) {
                DlgField(dlg, IDC_IMPORT_FILE)->setText(key);
                dlg->ClickButton(IDC_IMPORT);
                Scripted::ExpectBox(IDYES);
                dlg->ClickButton(IDC_ACCEPT);
            });
            view.OnImportSolutions();
        },
        [&] {
            Scripted::ExpectFileDialog(answers);
            Scripted::ExpectBox(IDYES);
            view.OnImportAnswers();
        },
    };
    for (const auto& import : imports) {
        EvaluateSheet("ABE", "A*E");
        // The evaluated sheet is marked as unchanged first; the mark found after the import is
        // then the import's doing.
        doc.SetModifiedFlag(FALSE);
        import();
        EXPECT_EQ(Text(IDC_ANSWERS), "ABE");
        EXPECT_EQ(Text(IDC_SOLUTIONS), "A*E");
        EXPECT_FALSE(view.m_bEvaluated);
        // Without a valid evaluation there is nothing to print, so the print command has to be
        // unavailable again.
        EXPECT_FALSE(view.OnUpdateFilePrint());
        EXPECT_TRUE(doc.IsModified());
    }
}

// Two partial exams, 150 of 160 and 140 of 158: the total reaches the grade calculator.
TEST_F(ToolsTest, TotalScoreFeedsTheGradeCalculator) {
    // The first 150 letters agree with the key and the last 10 do not, giving 150 of 160; the next
    // line gives 140 of 158 in the same way. Each evaluation fills the next part of the total.
    EvaluateSheet(std::string(150, 'A') + std::string(10, 'B'), std::string(160, 'A'));
    EvaluateSheet(std::string(140, 'A') + std::string(18, 'B'), std::string(158, 'A'));
    EXPECT_EQ(view.m_nEvalCount, 2);
    PushModalHook([](CDialog* dlg) {
        EXPECT_EQ(DlgField(dlg, IDC_CORRECT1)->text(), "150");
        EXPECT_EQ(DlgField(dlg, IDC_QUESTIONS2)->text(), "158");
        dlg->ClickButton(IDC_CALCULATE_TOTAL);
        // 150 + 140 = 290 points out of 160 + 158 = 318 questions, and 290 / 318 is 91.19 percent.
        EXPECT_EQ(DlgField(dlg, IDC_PERCENT_TOTAL)->text(), "91.19");
        dlg->ClickButton(IDCANCEL);
    });
    view.OnTotalScore();
    // The dialog was closed with Cancel, yet the totals are taken over: calculating is what
    // counts, not how the dialog is left.
    EXPECT_EQ(view.m_nPoints, 290);
    EXPECT_EQ(view.m_nScoredQuestions, 318);
    EXPECT_EQ(view.m_nPassLimit, 191);

    // The grade calculator now starts from the total and not from the second exam's 140 of 158.
    PushModalHook([](CDialog* dlg) {
        EXPECT_EQ(DlgField(dlg, IDC_POINTS)->text(), "290");
        EXPECT_EQ(DlgField(dlg, IDC_SCORED)->text(), "318");
        EXPECT_EQ(DlgField(dlg, IDC_PASSLIMIT)->text(), "191");
        dlg->ClickButton(IDCANCEL);
    });
    view.OnGradeCalc();

    PushModalHook([](CDialog* dlg) {
        dlg->ClickButton(IDC_RESET);
        dlg->ClickButton(IDCANCEL);
    });
    view.OnTotalScore();
    // Resetting clears the points, the count of evaluations and the stored parts, but the
    // questions return to 320 and the limit to 192, not to zero. This too holds although the
    // dialog is cancelled.
    EXPECT_EQ(view.m_nPoints, 0);
    EXPECT_EQ(view.m_nScoredQuestions, 320);
    EXPECT_EQ(view.m_nPassLimit, 192);
    EXPECT_EQ(view.m_nEvalCount, 0);
    EXPECT_EQ(view.m_anPartCorrect[0], 0);
}

// Four of five letters agree. No total is calculated here, so a single evaluation must reach the
// calculator by itself.
TEST_F(ToolsTest, GradeCalculatorStartsFromTheLastEvaluation) {
    EvaluateSheet("ABCDE", "ABCDA");
    PushModalHook([](CDialog* dlg) {
        EXPECT_EQ(DlgField(dlg, IDC_POINTS)->text(), "4");
        EXPECT_EQ(DlgField(dlg, IDC_SCORED)->text(), "5");
        EXPECT_EQ(DlgField(dlg, IDC_PASSLIMIT)->text(), "3");
        dlg->ClickButton(IDCANCEL);
    });
    view.OnGradeCalc();
}

TEST_F(ToolsTest, SheetPrintsToPdf) {
    // The star takes the fourth question out of the scoring and E against A is wrong, so 3 of 4
    // are right, the 75.00 percent looked for in the PDF.
    EvaluateSheet("ABCDE", "ABC*A");
    CPrintInfo info;
    // Set before the preparation, which receives the info and has to know that the target is a
    // PDF.
    info.m_bPdf = TRUE;
    ASSERT_TRUE(view.OnPreparePrinting(&info));
    EXPECT_EQ(info.GetMaxPage(), 1u);
    const QString pdf = dir.filePath("sheet.pdf");
    PrintOutcome outcome = PrintToPdf(view, pdf, QStringLiteral("Unbenannt"));
    // Stops here on a failed print, with the reason in the message, since the text checks below
    // need the finished file.
    ASSERT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString out = PdfText(pdf);
    EXPECT_TRUE(out.contains("ERGEBNIS: 3 von 4 richtig (= 75.00%).")) << out.toStdString();
    EXPECT_TRUE(out.contains("Auswertung von 'Unbenannt'")) << out.toStdString();
    EXPECT_TRUE(out.contains("Seite 1")) << out.toStdString();
    EXPECT_EQ(view.m_nCurrentPage, 1);
}
} // namespace
