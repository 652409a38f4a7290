// Built from the widget-free libraries alone: if this links, core, report, the readers and the
// grade arithmetic need no widgets. It also does their work end to end, as a print run does:
//   markreckon_base_check SHEET.mrk OUT.pdf ANSWERS.txt SOLUTIONS.htm
#include "base/Text.h"
#include "core/Evaluate.h"
#include "core/MarkReckonDoc.h"
#include "grademath/GradeMath.h"
#include "readers/AnswerLetters.h"
#include "readers/SearchSchemeStore.h"
#include "readers/SolutionScanner.h"
#include "report/SheetPrint.h"
#include "strings/MarkReckonInfo.h"
#ifdef _WIN32
#include "paint/QtFaces.h"
#include "print/FaceLookup.h"
#endif

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {
// Returns the exit code itself, so that main can report and leave in one statement.
int Fail(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    SetProgramInfo(MarkReckonProgramInfo());
#ifdef _WIN32
    // Without fontconfig the PDF faces are Qt's, handed in as the program does.
    UseQtPdfFaces(QtFaceSource(), nullptr);
#endif
    if (argc != 5)
        return Fail(QStringLiteral("Aufruf: markreckon_base_check BOGEN.mrk AUSGABE.pdf ANTWORTEN.txt "
                                   "LOESUNGEN.htm"));
    const QString sheet = QString::fromLocal8Bit(argv[1]), pdf = QString::fromLocal8Bit(argv[2]);

    CMarkReckonDoc doc;
    QString error;
    if (!doc.OnOpenDocument(sheet, &error))
        return Fail(error);
    EvaluationResult result = Evaluate(doc.m_data.m_strAnswers, doc.m_data.m_strSolutions);
    doc.m_astrEvaluation = result.astrLines;
    PrintOutcome outcome = PrintSheetToPdf(doc, pdf);
    if (!outcome.bOk)
        return Fail(outcome.strError);
    QFile written(pdf);
    if (!written.open(QIODevice::ReadOnly) || written.read(5) != "%PDF-")
        return Fail(QStringLiteral("keine PDF-Datei geschrieben"));

    std::optional<std::string> head = ReadAnswerFileHead(QString::fromLocal8Bit(argv[3]));
    if (!head)
        return Fail(QStringLiteral("Antwortdatei nicht lesbar"));
    const SearchScheme scheme = GetDefaultSearchScheme();
    SolutionScanOptions options;
    options.groupMarker = scheme.strGroupA;
    options.startCodon = scheme.strStartCodon;
    options.stopCodon = scheme.strStopCodon;
    options.columnwise = TRUE;
    SolutionScanResult solutions = ScanSolutionFile(argv[4], options);
    if (!solutions.opened)
        return Fail(QStringLiteral("Lösungstabelle nicht lesbar"));
    const GradeBoundaries bounds = ComputeGradeBoundaries(result.nScored, PassLimit60(result.nScored));

    std::printf("Bogen: %d von %d richtig, %s\n", result.nCorrect, result.nScored,
                GradeWord(bounds, result.nCorrect).c_str());
    std::printf("Antworten: %s\n", CollectAnswerLetters(*head).c_str());
    std::printf("Lösungen: %s\n", solutions.letters.c_str());
    return 0;
}
