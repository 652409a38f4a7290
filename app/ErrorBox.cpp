/*
 * Reports errors in a uniform box: the caption comes from the string table, and both texts are
 * converted with ToAnsi for MessageBox.
 */
#include "app/ErrorBox.h"

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/Text.h"

namespace {
constexpr UINT kErrorCaptionId = 61446; // the import dialogs' IDS_ERROR_CAPTION
}

QString ErrorCaption() {
    return LoadQString(kErrorCaptionId, "Fehler");
}

void ShowError(const QString& text, QWidget* owner) {
    MessageBox(ToAnsi(text), ToAnsi(ErrorCaption()), MB_ICONSTOP | MB_OK, owner);
}
