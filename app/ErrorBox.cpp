#include "app/ErrorBox.h"

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/Text.h"

void ShowError(const QString& text, QWidget* owner) {
    MessageBox(ToAnsi(text), ToAnsi(ErrorCaption()), MB_ICONSTOP | MB_OK, owner);
}
