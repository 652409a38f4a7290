// Must not compile: a plain literal holds UTF-8, which is not Windows-1252 text.
#include "base/Win1252.h"

constexpr CWin1252View kText = "Lösung";
