#include "start/FontWarmUp.h"

#include "print/FontLog.h"

#include <dlfcn.h>
#include <system_error>

void CFontWarmUp::Start() {
    if (m_thread.joinable())
        return;
    // QtGui brings fontconfig into the process where Qt uses it; the program itself does not
    // link it, so it asks the loaded libraries for the function.
    using Init = int (*)();
    auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!init) {
        const char* why = dlerror();
        qCInfo(lcFonts, "no warm-up: FcInit is not in the process, fontconfig is not loaded (%s)",
               why ? why : "no reason given");
        return;
    }
    try {
        m_thread = std::thread([init] { init(); });
    } catch (const std::system_error& e) {
        qCInfo(lcFonts, "no warm-up: no thread for FcInit (%s)", e.what());
        // No thread to be had: Qt reads the configuration itself, as it always could.
    }
}
