// The entry of the window part's module. The module calls into the program's own copy of the
// widget-free layers, so the names the program handed its framework at start hold here too.
#include "start/WindowMain.h"

extern "C" __attribute__((visibility("default")))
const CWindowModule markreckon_window_module = {MARKRECKON_VERSION, &RunWindowProcess};
