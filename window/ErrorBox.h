#pragma once
#include "start/ProcessSetup.h"

#include <QString>

class QWidget;

// The program's error box: the text, ErrorCaption() (ProcessSetup.h), the stop icon and OK.
void ShowError(const QString& text, QWidget* owner = nullptr);
