#include "start/WindowLoader.h"

#include "start/ProcessSetup.h"
#include "start/WindowMain.h"

#include <cstring>

// On Windows the window part is linked into the program: an executable's symbols cannot reach a
// DLL the way the Linux module reaches the program's, and one file is simpler to ship. Its entry
// keeps the version check, so a window layer left from another build is refused all the same.
extern "C" const CWindowModule markreckon_window_module;

int RunWindowPart(int argc, char* argv[]) {
    const CWindowModule& entry = markreckon_window_module;
    if (!entry.pszVersion || std::strcmp(entry.pszVersion, MARKRECKON_VERSION) != 0 || !entry.pfnRun) {
        WriteText(stderr,
                  QStringLiteral("markreckon: Der Programmteil für das Fenster und das Drucken gehört "
                                 "nicht zu dieser Version von MarkReckon. Bitte installiere "
                                 "MarkReckon neu.\n"));
        return 1;
    }
    // No font configuration to read ahead: Windows keeps its fonts loaded for every program.
    return entry.pfnRun(argc, argv, nullptr);
}
