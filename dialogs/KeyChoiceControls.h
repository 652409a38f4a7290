#pragma once
// The controls both solution dialogs use to choose how a key file is read: the file field, the
// group and the table layout of an HTML key.
#include "readers/KeyReader.h"
#include "widgets/DataExchange.h"

#include <QString>
#include <optional>
#include <span>
#include <string>

class QEvent;
class QObject;

// The ids of a dialog's key-choice controls.
struct KeyChoiceIds {
    int nGroupA;
    int nPreliminary;
    int nColumnwise;
    int nTableRows;
    int nTableColumns;
};

// The dialog members those controls are exchanged with.
struct KeyChoiceFields {
    int& nGroup;
    BOOL& bPreliminary;
    BOOL& bColumnwise;
    int& nTableRows;
    int& nTableColumns;

    KeyChoices Get() const;
    void Set(const KeyChoices& choices) const;
};

// Group and provisional result; then columnwise and the table size, with their ranges. Two calls,
// so a dialog keeps its own order of fields in an exchange.
void DDX_KeyGroup(CDataExchange* pDX, const KeyChoiceIds& ids, const KeyChoiceFields& fields);
void DDX_KeyTable(CDataExchange* pDX, const KeyChoiceIds& ids, const KeyChoiceFields& fields);

void EnableControls(const CWndHost& host, std::span<const int> ids, bool bEnable);

// The file the field names: the chosen file in its own spelling while the field still shows it,
// which keeps names that Windows-1252 cannot spell.
QString KeyFilePath(const QString& strChosenPath, CWin1252View strFile);

// A name typed or pasted into the file field, when the field loses focus and the name differs
// from the one the file type was last set for.
std::optional<CWin1252String> RetypedFileName(const CWndHost& host, int nFileId, const QObject* watched,
                                              const QEvent* event, CWin1252View strTypeDecidedFor);
