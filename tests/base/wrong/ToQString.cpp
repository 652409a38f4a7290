// Must not compile: Windows-1252 text reaches Qt only through FromAnsi.
#include "base/Win1252.h"

QString Show(const CWin1252String& text) {
    return text;
}
