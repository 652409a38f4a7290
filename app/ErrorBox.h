#pragma once
#include <QString>

class QWidget;

// The caption of every error the program reports ("Fehler").
QString ErrorCaption();
// The program's error box: the text, that caption, the stop icon and OK.
void ShowError(const QString& text, QWidget* owner = nullptr);
