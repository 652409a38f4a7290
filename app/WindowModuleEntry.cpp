// The entry of the window part's shared module, which the program loads when a window or a
// printer is wanted. The module carries its own copy of the base, so it hands the program's names
// to its framework itself.
#include "app/WindowMain.h"
#include "framework/ProgramInfo.h"
#include "strings/MarkReckonInfo.h"

extern "C" __attribute__((visibility("default"))) int markreckon_window_run(int argc, char* argv[],
                                                                            void (*waitForFonts)()) {
    SetProgramInfo(MarkReckonProgramInfo());
    return RunWindowProcess(argc, argv, waitForFonts);
}
