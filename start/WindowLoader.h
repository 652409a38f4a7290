#pragma once

// The window and the printers live in a shared module of their own on Linux, so that the processes
// without a window (PDF, scoring, help) load neither QtWidgets nor QtPrintSupport. This finds the
// module beside the program (build tree) or in the program's private library folder (installed),
// both from the program file's real location, loads it and runs the window process in it. On
// Windows the window part is linked into the program and only its version is checked.
// Returns its exit status; 1 after a German message on stderr when the module is missing, cannot be
// loaded or is of another version.
int RunWindowPart(int argc, char* argv[]);
