// Windows has no SIGTERM, SIGINT or SIGHUP: Ctrl+C, Ctrl+Break, closing the console window, logging
// off and shutting down reach a console program through its console control handler, on a thread
// of its own. The handler removes the files and lets the next handler (the system's, which ends
// the process) go on. The files are opened for sharing their deletion, so that DeleteFileW takes
// them while they are open; they go when the process's handles close. A program without a console
// (the window) gets no such events; its end is the window's business.
#include "base/NativeNameWindows.h"
#include "base/SignalCleanup.h"

#include "base/WinApiWindows.h"

#include <mutex>
#include <string>

namespace {
// A save, a PDF and a lock at once is the most a run holds; a few spare.
constexpr int kSlots = 16;

// Not a signal handler: the handler thread may take a lock and use the heap like any other.
std::mutex g_lock;
std::wstring g_slots[kSlots];
bool g_used[kSlots] = {};

BOOL WINAPI RemoveOnEvent(DWORD) {
    std::lock_guard<std::mutex> hold(g_lock);
    for (int i = 0; i < kSlots; ++i)
        if (g_used[i])
            ::DeleteFileW(g_slots[i].c_str());
    return FALSE; // the next handler ends the process as it would have without this one
}
} // namespace

bool CRemovedOnSignal::Register(const QByteArray& path) {
    Unregister();
    if (path.isEmpty())
        return false;
    static std::once_flag installed;
    std::call_once(installed, [] { ::SetConsoleCtrlHandler(RemoveOnEvent, TRUE); });
    const std::wstring wide = WidePath(path);
    std::lock_guard<std::mutex> hold(g_lock);
    for (int i = 0; i < kSlots; ++i) {
        if (g_used[i])
            continue;
        g_slots[i] = wide;
        g_used[i] = true;
        m_nSlot = i;
        return true;
    }
    return false;
}

void CRemovedOnSignal::Unregister() {
    if (m_nSlot < 0)
        return;
    std::lock_guard<std::mutex> hold(g_lock);
    g_used[m_nSlot] = false;
    g_slots[m_nSlot].clear();
    m_nSlot = -1;
}
