#pragma once
#include "core/Data.h"
#include "core/Evaluate.h"
#include "framework/Document.h"

#include <string>
#include <vector>

class CMarkReckonDoc : public CDocument {
public:
    CData m_data;
    CEvaluationLines m_astrEvaluation; // lines of the last evaluation, summary last

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    // Save is enabled exactly while the document is modified.
    bool OnUpdateFileSave() const { return IsModified() != FALSE; }
};
