/*
 * Converts text and caption with ToAnsi and hands them to MessageBox.
 */
#include "window/ErrorBox.h"

#include "base/StringTable.h"
#include "base/Text.h"
#include "widgets/MessageBox.h"

void ShowError(const QString& text, QWidget* owner) {
    MessageBox(ToAnsi(text), ToAnsi(ErrorCaption()), MB_ICONSTOP | MB_OK, owner);
}
