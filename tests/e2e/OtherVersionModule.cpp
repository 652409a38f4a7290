// A window part of another version: the program must refuse it without calling it.
#include "start/WindowMain.h"

#include <cstdio>

namespace {
int Run(int, char*[], void (*)()) {
    std::puts("called");
    return 0;
}
} // namespace

extern "C" __attribute__((visibility("default")))
const CWindowModule markreckon_window_module = {"2.4.9.9", &Run};
