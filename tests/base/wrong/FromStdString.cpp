// Must not compile: bytes of unknown encoding do not become Windows-1252 text unasked.
#include "base/Win1252.h"

#include <string>

CWin1252String Take(const std::string& bytes) {
    CWin1252String text = bytes;
    return text;
}
