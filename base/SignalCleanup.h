#pragma once
#include <QByteArray>

// Files that exist only while the program writes them: the temporary file of a save or a PDF, and
// the lock file of a save. SIGTERM, SIGINT or SIGHUP removes them, and the program then dies of the
// signal as it would have without (the default action, raised again). A signal that the program
// found ignored at the first registration (nohup) stays ignored; one with a handler of its own is
// left to that handler. On Windows, Ctrl+C, Ctrl+Break and closing the console remove them
// (SignalCleanupWindows.cpp).
//
// Register a name before the file is made and unregister it after it is gone or renamed, so that
// no moment leaves one behind; a signal in between unlinks a name that is no file, which is no harm.
class CRemovedOnSignal {
public:
    CRemovedOnSignal() = default;
    ~CRemovedOnSignal() { Unregister(); }
    CRemovedOnSignal(const CRemovedOnSignal&) = delete;
    CRemovedOnSignal& operator=(const CRemovedOnSignal&) = delete;

    // Takes the place of any earlier name; false when no slot was free (then it is not removed).
    bool Register(const QByteArray& path);
    void Unregister();

private:
    int m_nSlot = -1;
};
