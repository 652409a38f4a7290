#pragma once
// The group report: the scores of many answer files as a histogram with the pass limit, and the
// share right of each question as a bar in the sheet's colours. Drawn on the same surface and
// through the same print host as the evaluation sheet.
#include "grademath/GroupStats.h"
#include "print/Print.h"

#include <QString>
#include <cstdint>

struct GroupReportInput {
    QString strTitle;      // the key's file name
    int nPassLimit = 0;    // in points
    int nMarkPercent = 50; // questions whose share right is below this are marked
};

std::int64_t GroupReportPageCount(const CGroupStats& stats);
// Page 1 the scores, from page 2 on the questions.
void PrintGroupReportPage(CDC& dc, const CGroupStats& stats, const GroupReportInput& in, int nPage);

class CGroupReportPrintHost : public CPrintHost {
public:
    CGroupReportPrintHost(const CGroupStats& stats, GroupReportInput in)
        : m_stats(stats), m_in(std::move(in)) {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

private:
    const CGroupStats& m_stats;
    GroupReportInput m_in;
};

PrintOutcome PrintGroupReportToPdf(const CGroupStats& stats, const GroupReportInput& in,
                                   const QString& pdfPath);
