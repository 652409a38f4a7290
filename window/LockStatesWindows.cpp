#include "window/LockStates.h"

#include "base/WinApiWindows.h"

LockStates QueryLockStates() {
    // The low bit of a toggle key's state is its lock, as the keyboard's lights show it.
    LockStates s;
    s.known = true;
    s.caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    s.num = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    s.scroll = (GetKeyState(VK_SCROLL) & 1) != 0;
    return s;
}
