#pragma once
#include <thread>

// Qt reads the font configuration (fontconfig's FcInit: its XML files and font caches, the
// largest single piece of a window start) when the first text is measured. Started in a thread
// of its own as soon as the program knows it will show a window, that reading runs while the
// window part loads and Qt connects to the display; fontconfig then hands the finished
// configuration to Qt's own call. Without fontconfig in the process (and on Windows) it does
// nothing.
class CFontWarmUp {
public:
    CFontWarmUp() = default;
    CFontWarmUp(const CFontWarmUp&) = delete;
    CFontWarmUp& operator=(const CFontWarmUp&) = delete;
    ~CFontWarmUp() { Wait(); }

    void Start();
    // Returns once the configuration is read; at once when nothing was started. Call it before
    // Qt's first text: a Qt that gets there first would read the configuration a second time.
    void Wait();
    bool Started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};
