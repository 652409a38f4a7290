#pragma once
#include "base/ProgramInfo.h"

#include <span>

// The program's string table (German).
std::span<const StringResource> ProgramStrings();

// Everything the program hands the framework at start-up: names of the settings store, its title,
// the length of the recent-file list, the PDF creator and the string table.
CProgramInfo MarkReckonProgramInfo();
