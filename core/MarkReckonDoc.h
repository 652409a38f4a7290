#pragma once
#include "base/Document.h"
#include "core/Data.h"
#include "core/Evaluate.h"

#include <string>
#include <vector>

class CMarkReckonDoc : public CDocument {
public:
    CData m_data;
    CEvaluationLines m_astrEvaluation; // lines of the last evaluation, summary last

    // Why a loaded file cannot be one this program wrote (GetForeignReason).
    enum ForeignReason {
        foreignNone = 0,
        foreignTrailingBytes = 1,
        foreignControlChars = 2,
        foreignLostCharacters = 3 // wide strings with characters outside Windows-1252
    };

    BOOL OnNewDocument() override;
    // Loading also notes a file that this program never writes: bytes after the comment, control
    // characters in a string (its fields let none in), or wide strings whose characters a sheet
    // cannot hold (saving would keep '?' for them). What is read is taken all the same.
    void Serialize(CArchive& ar) override;
    // Save is enabled exactly while the document is modified.
    bool OnUpdateFileSave() const { return IsModified() != FALSE; }
    // "Die Datei „PATH“ ist kein Antwortbogen, wie MarkReckon ihn speichert: REASON" for the file just
    // loaded; empty when it is one.
    QString ForeignFileText() const;
};
