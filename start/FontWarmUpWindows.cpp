#include "start/FontWarmUp.h"

// Windows has no fontconfig: its fonts are the system's, loaded for every program, and Qt's
// font database reads the list of them on first use in far less time than a thread would save.
void CFontWarmUp::Start() {}
