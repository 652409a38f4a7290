#pragma once
// The scoring commands: evaluate a sheet, set its solutions or answers, score many answer files.
// They build no window and need no display; they read and evaluate exactly as the window does.
#include <QStringList>

struct CScoringArgs;

// Runs the command of `arguments` (without the program name) and returns the exit status: 0 done,
// 1 a file could not be read or written, 2 wrong arguments. Creates the Qt application object it
// needs from argc and argv; prepareProcess runs right after that (locale settings). The program
// hands its names and strings to the framework before.
int RunScoringCommand(int& argc, char** argv, const QStringList& arguments,
                      void (*prepareProcess)() = nullptr);

// The command itself, for a caller that already has the application object.
int RunScoringCommand(const CScoringArgs& args);

// What every command says when the memory runs out: it stops, and no file was changed.
QString OutOfMemoryText();
