// Writes the evaluation sheet of a 255-question exam as a PDF through the program's own PDF path:
// the print driver, the QPainter surface and the report. Used by the benchmark and to look at pages.
//   bench_report_sheet_pdf OUT.pdf [COLUMNS ROWS [TITLE]]
//   bench_report_sheet_pdf --mrk OUT.mrk      (the same sheet as a document, for the program)
#include "base/Text.h"
#include "core/Evaluate.h"
#include "core/MarkReckonDoc.h"
#include "print/Print.h"
#include "report/Report.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {
class CSheet : public CPrintHost {
public:
    CEvaluationLines m_astrLines;
    CWin1252String m_strTitle;
    int m_nColumns = 7, m_nRows = 35, m_nCurrentPage = 0;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(static_cast<UINT>(
            ReportPageCount(static_cast<int>(m_astrLines.size()) - 1, m_nColumns, m_nRows)));
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        ReportInput in{m_astrLines, m_strTitle, m_nColumns, m_nRows, true};
        PrintReportPage(*pDC, in, static_cast<int>(pInfo->m_nCurPage), m_nCurrentPage);
    }
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::setlocale(LC_TIME, "de_DE.UTF-8");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.pdf [COLUMNS ROWS [TITLE]]\n", argv[0]);
        return 2;
    }
    CWin1252String answers, solutions;
    const bool bMrk = std::string(argv[1]) == "--mrk";
    for (int i = 0; i < 255; ++i) {
        char s = i % 17 == 16 ? '*' : static_cast<char>('A' + (i * 7 + 3) % 5);
        solutions += s;
        answers += i % 6 == 2 ? static_cast<char>('A' + (i + 1) % 5) : s;
    }
    answers.resize(250); // the last questions unanswered
    if (bMrk) {
        if (argc < 3)
            return 2;
        CMarkReckonDoc doc;
        doc.m_data.m_strAnswers = answers;
        doc.m_data.m_strSolutions = solutions;
        doc.m_data.m_strComment = "255 Fragen, zum Messen";
        QString error;
        if (!doc.OnSaveDocument(QString::fromLocal8Bit(argv[2]), &error)) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    CSheet sheet;
    sheet.m_astrLines = Evaluate(answers, solutions).astrLines;
    // Titles are Windows-1252 on the sheet, arguments are in the locale's encoding.
    sheet.m_strTitle =
        argc > 4 ? ToAnsi(QString::fromLocal8Bit(argv[4])) : CWin1252String("Physikum Herbst 2026.mrk"_w1252);
    if (argc > 3) {
        sheet.m_nColumns = std::atoi(argv[2]);
        sheet.m_nRows = std::atoi(argv[3]);
    }
    PrintOutcome outcome = PrintToPdf(sheet, QString::fromLocal8Bit(argv[1]), FromAnsi(sheet.m_strTitle));
    if (!outcome.bOk) {
        std::fprintf(stderr, "%s\n", outcome.strError.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
