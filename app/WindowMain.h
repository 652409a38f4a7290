#pragma once

// The program with its window, or printing on a printer (/p, /pt): builds the QApplication and
// runs it. The platform has been chosen before (StartPlatform.h). Returns the exit status.
int RunWindowProcess(int argc, char* argv[]);

// The name the window part's shared module exports RunWindowProcess under.
#define MARKRECKON_WINDOW_ENTRY "markreckon_window_main"
