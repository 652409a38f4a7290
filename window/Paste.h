#pragma once
#include "base/Win1252.h"

#include <string>

// Clipboard text for the answer fields: from every line only the answer letters A-E and '*' are
// kept, and a line without any becomes a single '*', so one answer per line keeps its question.

// The cleaned form of one line (Windows-1252 bytes, no line feed).
CWin1252String FilterPasteLine(CWin1252String line);

// Splits at every line feed and joins the cleaned lines; the part after the last line feed counts
// as a line too, also when it is empty.
CWin1252String CleanPasteText(CWin1252View text);
