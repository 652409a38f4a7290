#pragma once
#include "core/Evaluate.h"

#include <cstdint>
#include <ctime>
#include <string>

class CDC;

// The evaluation sheet: question cells in columns and rows, coloured by verdict, the summary line
// after the last question, a header naming the document and a footer with date, time and page.
// The view's OnPreparePrinting sets ReportPageCount as the last page; its OnPrint draws the page
// in m_nCurPage with PrintReportPage.
struct ReportInput {
    CEvaluationLines astrEvaluation; // question lines, then the summary line
    CWin1252String strTitle;         // document title, Windows-1252
    int nColumns = 7;
    int nRows = 35;
    bool bColoured = true;
};

// Pages for the evaluation whose summary line has index nUpperBound (the number of question
// lines). Column or row counts below 1 give one page without cells, and so does an empty
// evaluation (nUpperBound -1): header and footer only.
std::int64_t ReportPageCount(std::int64_t nUpperBound, int nColumns, int nRows);

// Draws page nPage (from 1) in twips; nCurrentPage is set to nPage for the footer.
void PrintReportPage(CDC& dc, const ReportInput& in, int nPage, int& nCurrentPage);
void PrintPageHeader(CDC& dc, CWin1252View strTitle);
void PrintPageFooter(CDC& dc, int nCurrentPage);

// "Datum: 18. Dez. 2026  Zeit: 09:05:03" in the C library's current time locale, Windows-1252.
CWin1252String FooterDateTimeText(std::time_t time);
