#pragma once

// The program with its window, or printing on a printer (/p, /pt): builds the QApplication and
// runs it. The platform has been chosen before (StartPlatform.h). waitForFonts, when given, is
// called before the first text is measured (FontWarmUp.h). Returns the exit status.
int RunWindowProcess(int argc, char* argv[], void (*waitForFonts)());

// The name the window part's shared module exports RunWindowProcess under; a new name for each
// new signature, so that a module of another version is refused, not called.
#define MARKRECKON_WINDOW_ENTRY "markreckon_window_run"
