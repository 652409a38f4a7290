// Must not compile: Windows-1252 has no Cyrillic letters.
#include "base/Win1252.h"

constexpr CWin1252View kText = "Жук"_w1252;
