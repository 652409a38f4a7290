#include "base/SignalCleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {
// A save, a PDF and a lock at once is the most a run holds; a few spare.
constexpr int kSlots = 16;
enum : int { kFree, kFilling, kActive };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
Slot g_slots[kSlots];

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe calls: unlink, sigaction, sigprocmask, raise.
void RemoveAndDie(int nSignal) {
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == kActive)
            ::unlink(slot.path);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(nSignal, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, nSignal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(nSignal);
}

void InstallHandlers() {
    for (int nSignal : kSignals) {
        struct sigaction old {};
        if (::sigaction(nSignal, nullptr, &old) != 0)
            continue;
        const bool bDefault = (old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL;
        if (!bDefault)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveAndDie;
        sigemptyset(&action.sa_mask);
        // While one of them removes the files, the others wait.
        for (int other : kSignals)
            sigaddset(&action.sa_mask, other);
        ::sigaction(nSignal, &action, nullptr);
    }
}
} // namespace

bool CRemovedOnSignal::Register(const QByteArray& path) {
    Unregister();
    if (path.isEmpty() || path.size() >= PATH_MAX)
        return false;
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
            continue;
        std::memcpy(g_slots[i].path, path.constData(), static_cast<size_t>(path.size()) + 1);
        g_slots[i].state.store(kActive, std::memory_order_release);
        m_nSlot = i;
        return true;
    }
    return false;
}

void CRemovedOnSignal::Unregister() {
    if (m_nSlot < 0)
        return;
    g_slots[m_nSlot].state.store(kFree, std::memory_order_release);
    m_nSlot = -1;
}
