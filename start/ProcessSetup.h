#pragma once
// What every process of the program sets up, with or without a window. QtCore only.
#include "start/CommandLine.h"

#include <QString>
#include <QStringList>
#include <cstdio>

// Qt's own buttons and dialogs speak German like the program, whatever the user's locale.
// False when the translations are not installed.
bool InstallGermanQtTranslations();
// The locale the environment gives, as Qt sets it at start: the footer's month is that locale's
// ("Dez" under de_DE, "Dec" under C); the program forces none. Numbers keep their point.
void SetUpProcessLocale();
// Once the application object exists: the program's names, version, locale and translations.
void SetUpApplication();
// Before the first PDF: where the system has no fontconfig, the faces of Qt's font database
// (paint/) and the application object they need. Nothing elsewhere.
void UsePlatformPdfFaces();
// Text on a terminal stream in the locale's encoding, flushed at once; false when it did not all arrive.
// On Windows a console gets the letters themselves, a file or a pipe UTF-8 (base/Console.h).
bool WriteText(FILE* stream, const QString& text);
// The arguments after the program's name as the user gave them: argv decoded byte for byte on Linux;
// on Windows the wide command line, since argv there holds only what the ANSI code page can.
QStringList ProgramArguments(int argc, char** argv);
// Before a command writes its text: on Windows the window build of the program (markreckon.exe)
// started from a console has no streams and borrows that console's. Nothing elsewhere.
void UseParentConsole();
// The caption of every error the program reports ("Fehler").
QString ErrorCaption();
// Wrong arguments: the reason on stderr; returns the exit status 2.
int ReportInvalidArguments(const CCommandLineInfo& info);
