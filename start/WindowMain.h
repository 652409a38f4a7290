#pragma once

// The program with its window, or printing on a printer (/p, /pt): builds the QApplication and
// runs it. The platform has been chosen before (StartPlatform.h). waitForFonts, when given, is
// called before the first text is measured (FontWarmUp.h). Returns the exit status.
int RunWindowProcess(int argc, char* argv[], void (*waitForFonts)());

// What the window part's module exports under MARKRECKON_WINDOW_SYMBOL. The version comes first
// and stays first, so that the program can read it from a module of any version and refuses one
// that is not its own before it calls anything in it.
struct CWindowModule {
    const char* pszVersion;
    int (*pfnRun)(int argc, char* argv[], void (*waitForFonts)());
};
#define MARKRECKON_WINDOW_SYMBOL "markreckon_window_module"
