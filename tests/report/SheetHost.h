#pragma once
#include "print/Print.h"
#include "report/Report.h"

#include <string>
#include <vector>

// A small print host over the report, as the view is one: records what the framework called.
class CSheetHost : public CPrintHost {
public:
    CEvaluationLines m_astrLines;
    CWin1252String m_strTitle = "Klausur.mrk"_w1252;
    int m_nColumns = 7;
    int m_nRows = 35;
    bool m_bColoured = true;
    int m_nCurrentPage = 0;

    std::vector<std::string> m_astrEvents; // "prepare", "begin", "print 2", "end"
    CPrintInfo m_lastPrepare;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
};

// Lines for n questions in the evaluation's format, verdicts cycling r, f, u, and a summary.
std::vector<CWin1252String> MakeLines(int nQuestions);
