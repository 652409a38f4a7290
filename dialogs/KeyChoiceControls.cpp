/*
 * Carries the key-reading choices between a dialog's members and its controls, and decides which
 * file the file field stands for. KeyChoiceFields holds references, so Set and the two DDX
 * functions write straight into the dialog that owns the values. File names are compared in
 * Windows-1252, the encoding in which the field's text is handled.
 */
#include "dialogs/KeyChoiceControls.h"

#include "base/Text.h"
#include "widgets/Controls.h"

#include <QEvent>
#include <QWidget>

KeyChoices KeyChoiceFields::Get() const {
    return {nGroup, bPreliminary, bColumnwise, nTableRows, nTableColumns};
}

// Can be const because the references stay fixed; the dialog members behind them do change.
void KeyChoiceFields::Set(const KeyChoices& choices) const {
    nGroup = choices.nGroup;
    bPreliminary = choices.bPreliminary;
    bColumnwise = choices.bColumnwise;
    nTableRows = choices.nTableRows;
    nTableColumns = choices.nTableColumns;
}

void DDX_KeyGroup(CDataExchange* pDX, const KeyChoiceIds& ids, const KeyChoiceFields& fields) {
    DDX_Radio(pDX, ids.nGroupA, fields.nGroup);
    DDX_Check(pDX, ids.nPreliminary, fields.bPreliminary);
}

void DDX_KeyTable(CDataExchange* pDX, const KeyChoiceIds& ids, const KeyChoiceFields& fields) {
    DDX_Check(pDX, ids.nColumnwise, fields.bColumnwise);
    DDX_Text(pDX, ids.nTableRows, fields.nTableRows);
    DDV_MinMaxInt(pDX, fields.nTableRows, 1, 100);
    DDX_Text(pDX, ids.nTableColumns, fields.nTableColumns);
    DDV_MinMaxInt(pDX, fields.nTableColumns, 1, 100);
}

void EnableControls(const CWndHost& host, std::span<const int> ids, bool bEnable) {
    for (int id : ids)
        if (QWidget* w = host.GetDlgItem(id))
            w->setEnabled(bEnable);
}

QString KeyFilePath(const QString& strChosenPath, CWin1252View strFile) {
    // If the chosen path has a letter Windows-1252 lacks, its converted form still equals the
    // field's text and the full path is returned; once the user edits the field, the match fails
    // and the edited text counts.
    return !strChosenPath.isEmpty() && ToAnsi(strChosenPath) == strFile ? strChosenPath : FromAnsi(strFile);
}

std::optional<CWin1252String> RetypedFileName(const CWndHost& host, int nFileId, const QObject* watched,
                                              const QEvent* event, CWin1252View strTypeDecidedFor) {
    if (event->type() != QEvent::FocusOut || watched != host.GetDlgItem(nFileId) || host.InExchange())
        return std::nullopt;
    auto* file = qobject_cast<CEdit*>(host.GetDlgItem(nFileId));
    if (!file)
        return std::nullopt;
    CWin1252String typed = file->GetWindowText();
    // An unchanged name needs no new decision, and one over 1024 bytes is ignored, not cut.
    if (typed == strTypeDecidedFor || typed.size() > 1024)
        return std::nullopt;
    return typed;
}
