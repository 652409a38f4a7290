#pragma once

// Choosing Qt's platform before the application object exists, so that a start without a screen
// ends with a German message instead of Qt's abort.

// A print run needs no screen: with no platform chosen (QT_QPA_PLATFORM, -platform) the
// program's displays are tried and then the offscreen platform.
void PreparePrintPlatform(int argc, char** argv);

// A window needs a display: false, after a German message on stderr, when no platform was chosen
// and neither DISPLAY nor WAYLAND_DISPLAY names one.
bool CheckWindowPlatform(int argc, char** argv);

// While the application object is being constructed: a platform that cannot start ends the
// program with a German message and exit status 1 that names the platform chosen (-platform,
// QT_QPA_PLATFORM) in argv or the environment. End() restores Qt's own message handling.
class CPlatformStartGuard {
public:
    CPlatformStartGuard(int argc, char** argv);
    ~CPlatformStartGuard() { End(); }
    void End();

private:
    bool m_bActive = true;
};
