// Renders the grade tools' dialogs to PNG files for the documentation:
//   grades_screenshots <output folder>
#include "dialogs/AverageDlg.h"
#include "dialogs/GradeCalcDlg.h"
#include "dialogs/GradesResource.h"
#include "dialogs/PastExamsDlg.h"
#include "dialogs/TotalScoreDlg.h"
#include "strings/MarkReckonInfo.h"
#include "widgets/Dialog.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

namespace {
// Events are processed between show and grab so that the layout and paint work queued by showing
// the window is done before the picture is taken. The result is false when the image cannot be
// written, for example because the folder does not exist.
bool Save(QWidget& w, const QString& path) {
    w.show();
    QApplication::processEvents();
    bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    w.hide();
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetProgramInfo(MarkReckonProgramInfo());
    QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // Every message box is answered with OK at once, since nobody sits at this run to close one.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    bool ok = true;

    CGradeCalcDlg grade(nullptr, 200, 320, 192);
    grade.OnInitDialog();
    grade.CalculateGrade();
    // The &= does not short-circuit, so a failed save still lets the later dialogs render, while
    // one failure is enough to make the exit code 1.
    ok &= Save(grade, out.filePath("grade-calculator.png"));

    const int correct[4] = {150, 140, 0, 0}, questions[4] = {160, 158, 0, 0};
    CTotalScoreDlg total(nullptr, correct, questions);
    total.OnInitDialog();
    total.OnCalculateTotal();
    ok &= Save(total, out.filePath("total-score.png"));

    CAverageDlg average(320, nullptr);
    average.m_strAverage = "230,4";
    average.OnInitDialog();
    ok &= Save(average, out.filePath("average-dialog.png"));

    CPastExamsDlg past(nullptr, 0, 0);
    past.OnInitDialog();
    ok &= Save(past, out.filePath("past-exams.png"));
    return ok ? 0 : 1;
}
