#pragma once
// What every process of the program sets up, with or without a window. QtCore and QtGui only.
#include "start/CommandLine.h"

#include <QString>
#include <cstdio>

// Qt's own buttons and dialogs speak German like the program, whatever the user's locale.
// False when the translations are not installed.
bool InstallGermanQtTranslations();
// The locale the environment gives, as Qt sets it at start: the footer's month is that locale's
// ("Dez" under de_DE, "Dec" under C); the program forces none. Numbers keep their point.
void SetUpProcessLocale();
// Once the application object exists: the program's names, version, locale and translations.
void SetUpApplication();
// Text on a terminal stream in the locale's encoding, flushed at once; false when it did not all arrive.
bool WriteText(FILE* stream, const QString& text);
// The caption of every error the program reports ("Fehler").
QString ErrorCaption();
// Wrong arguments: the reason on stderr; returns the exit status 2.
int ReportInvalidArguments(const CCommandLineInfo& info);
