/*
 * Settles from the environment, before Qt starts, which platforms it may try. A print run falls
 * back to offscreen, while a window start without a display is refused.
 */
#include "start/StartPlatform.h"

#include "start/ProcessSetup.h"
#include "start/StartPlatformShared.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace {
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

void PreparePrintPlatform(int argc, char** argv) {
    if (PlatformChosen(argc, argv))
        return;
    QByteArray platforms;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        platforms += "wayland;";
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms += "xcb;";
    // Qt tries the list in order: with only DISPLAY set it is "xcb;offscreen", with neither
    // variable just "offscreen".
    qputenv("QT_QPA_PLATFORM", platforms + "offscreen");
    g_bProgramChosePlatform = true;
}

bool CheckWindowPlatform(int argc, char** argv) {
    // A chosen platform passes even without a display, since one such as offscreen needs none.
    if (PlatformChosen(argc, argv) || HasDisplay())
        return true;
    WriteText(stderr, QStringLiteral("markreckon: Es ist kein Bildschirm verfügbar (weder DISPLAY noch "
                                     "WAYLAND_DISPLAY ist gesetzt), das Fenster kann nicht geöffnet "
                                     "werden.\nZum Drucken ohne Bildschirm: „markreckon --pdf AUSGABE.pdf "
                                     "DATEI“.\n"));
    return false;
}
