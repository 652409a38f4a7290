#pragma once
#include "base/ProgramInfo.h"
#include "base/Types.h"
#include "base/Win1252.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <string>

// The table is the one the program handed in with SetProgramInfo.

// Loads a string by id as Windows-1252 bytes; false only when the id is missing.
bool LoadString(UINT id, CWin1252String& out);
// The string, or the caller's fallback (UTF-8 literal) when the id is missing.
CWin1252String LoadString(UINT id, const char* fallbackUtf8);
QString LoadQString(UINT id, const char* fallbackUtf8 = "");

// Tests hide ids to see the fallbacks; an empty function restores the program's table.
void SetStringTableFilter(std::function<bool(UINT id)> isHidden);
