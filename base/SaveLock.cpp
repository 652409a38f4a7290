/*
 * Supplies what both platform versions of Acquire share: after each refused lock they call Held
 * and then Pause, Restart once the lock file was replaced, and build the refusal sentence when
 * Held returns false.
 */
#include "base/SaveLock.h"

#include "base/Text.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <utility>

CSaveLock::CSaveLock(QString path) : m_strPath(std::move(path)) {}

QByteArray SaveLockNameMark(const QByteArray& name) {
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Padded to 8 digits, the length both SaveLockPath versions set aside when they cut a name.
    return QByteArray::number(h, 16).rightJustified(8, '0');
}

QString SaveLockBusyText(const QString& path, const QString& holder, int nWaitMs) {
    // The wait is rounded up to whole seconds, so 1500 ms reads as 2.
    return QStringLiteral("„%1“ wird gerade von einem anderen Programm gespeichert%2.\n"
                          "Nach %3 Sekunden Warten wurde aufgegeben; die Datei bleibt, wie "
                          "sie ist. Versuche es gleich noch einmal.")
        .arg(ShownPath(path), holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder),
             QString::number((nWaitMs + 999) / 1000));
}

CSaveLockWait::CSaveLockWait(int nWaitMs) : m_wait(nWaitMs), m_deadline(Clock::now() + m_wait) {}

void CSaveLockWait::Restart() {
    m_deadline = Clock::now() + m_wait;
}

bool CSaveLockWait::Held(const QByteArray& holder) {
    if (holder != m_holder) {
        m_holder = holder;
        Restart();
    }
    return !Over();
}

bool CSaveLockWait::Over() const {
    return Clock::now() >= m_deadline;
}

void CSaveLockWait::Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(m_nPauseMs));
    // Doubles up to the cap: 1, 2, 4, 8, 16, then 20 ms.
    m_nPauseMs = std::min(m_nPauseMs * 2, 20);
}
