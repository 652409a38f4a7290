#pragma once

// The window and the printers live in a shared module of their own, so that the processes
// without a window (PDF, scoring, help) load neither QtWidgets nor QtPrintSupport. This finds the
// module beside the program (build tree) or in the program's private library folder (installed),
// both from the program file's real location, loads it and runs the window process in it.
// Returns its exit status; 1 after a German message on stderr when the module is missing or
// cannot be loaded.
int RunWindowPart(int argc, char* argv[]);
