// The entry of the window part. On Linux it is the one symbol the window module exports; the
// module calls into the program's own copy of the widget-free layers, so the names the program
// handed its framework at start hold here too. On Windows the part is linked into the program
// and the program reads the entry directly.
#include "start/WindowMain.h"

#ifdef _WIN32
#define MARKRECKON_WINDOW_EXPORT
#else
#define MARKRECKON_WINDOW_EXPORT __attribute__((visibility("default")))
#endif

extern "C" MARKRECKON_WINDOW_EXPORT const CWindowModule markreckon_window_module = {MARKRECKON_VERSION,
                                                                                    &RunWindowProcess};
