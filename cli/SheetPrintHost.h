#pragma once
// The evaluation sheet of one evaluation as a print host without a window, laid out as the form's
// defaults have it (7 columns, 35 rows, coloured).
#include "framework/Print.h"

#include <string>
#include <vector>

class CSheetPrintHost : public CPrintHost {
public:
    CSheetPrintHost(const std::vector<std::string>& astrEvaluation, std::string strTitle);

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    int m_nColumns = 7;
    int m_nRows = 35;
    bool m_bColoured = true;
    int m_nCurrentPage = 0;

private:
    const std::vector<std::string>& m_astrEvaluation;
    std::string m_strTitle; // Windows-1252
};
