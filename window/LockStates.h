#pragma once

// Caps, num and scroll lock as the platform reports them.
struct LockStates {
    bool known = false; // false where the platform does not report them
    bool caps = false, num = false, scroll = false;
};

LockStates QueryLockStates();
