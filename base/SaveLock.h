#pragma once
#include "base/SignalCleanup.h"

#include <QByteArray>
#include <QString>
#include <chrono>

// Keeps the other writers of a file out from reading it to renaming the new file over it, so that
// no change made by one of them is lost. The lock is an advisory lock (flock) on a lock file
// beside the file a save replaces (the file a link names): ".NAME.lock", NAME shortened and marked
// with a checksum of itself where that would exceed the system's limit for a name. The holder
// writes its process id, user and program into the lock file and removes it when done; a signal
// removes it too (base/SignalCleanup.h), a crash leaves it, and the next writer takes it over.
//
// A writer that finds the lock held waits as long as the writers before it finish one after
// another, and at most kWaitSeconds while one and the same writer holds it; then it gives up and
// says who holds it. Where no lock file can be made (a folder this user may not write, a read-only
// volume) or the file is not one a save replaces (a pipe, a device), nothing is locked: the save
// then says why it cannot write, or writes into the pipe.
//
// On Windows (SaveLockWindows.cpp) the lock is LockFileEx on a byte far beyond the holder's text,
// so that the waiting writers can read who holds it; the lock file is hidden.
class CSaveLock {
public:
    static constexpr int kWaitSeconds = 10;

    explicit CSaveLock(QString path);
    ~CSaveLock() { Release(); }
    CSaveLock(const CSaveLock&) = delete;
    CSaveLock& operator=(const CSaveLock&) = delete;

    // True when the lock is held or none is needed; false after the wait, with a German sentence
    // naming the holder in whyNot.
    bool Acquire(QString* whyNot = nullptr, int nWaitMs = kWaitSeconds * 1000);
    void Release();
    bool IsHeld() const { return m_fd >= 0 || m_handle != nullptr; }
    // The lock file, for tests and messages; empty before Acquire.
    const QByteArray& LockPath() const { return m_lockPath; }

private:
    QString m_strPath;
    QByteArray m_lockPath;
    int m_fd = -1;
    void* m_handle = nullptr; // Windows: the lock file's handle
    CRemovedOnSignal m_onSignal;
};

// The lock file of a save to `localPath` (encoded bytes).
QByteArray SaveLockPath(const QByteArray& localPath);

// For the platform halves: a checksum of the whole name that marks a shortened one, so two long
// names do not share a lock; and what a writer says that gave up waiting (holder may be empty).
QByteArray SaveLockNameMark(const QByteArray& name);
QString SaveLockBusyText(const QString& path, const QString& holder, int nWaitMs);

// For the platform halves: how a writer waits for a lock that another holds, the same on every
// system. It waits as long as writers follow one another (the holder changes, or the lock file is
// replaced when one finishes), and at most nWaitMs while one and the same writer holds it, in
// pauses that grow from 1 ms to 20 ms.
class CSaveLockWait {
public:
    explicit CSaveLockWait(int nWaitMs);
    // The lock file was removed or replaced: a writer finished, so the whole wait again.
    void Restart();
    // The lock is held, its file naming holder: false once the same holder had it for the whole wait.
    bool Held(const QByteArray& holder);
    bool Over() const;
    // Sleeps the next pause (the pauses after it are longer).
    void Pause();

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds m_wait;
    Clock::time_point m_deadline;
    QByteArray m_holder;
    int m_nPauseMs = 1;
};
