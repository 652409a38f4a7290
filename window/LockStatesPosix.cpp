/*
 * Reads the X server's LED mask as lock states. Without XCB in the build, or when Qt does not run
 * on X11, known stays false.
 */
#include "window/LockStates.h"

#include <QtGui/qtguiglobal.h>

#if defined(MARKRECKON_HAVE_XCB) && QT_CONFIG(xcb)
#include <QGuiApplication>
#include <xcb/xcb.h>
#define MARKRECKON_LOCK_STATES 1
#endif

LockStates QueryLockStates() {
    LockStates s;
#ifdef MARKRECKON_LOCK_STATES
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return s;
    xcb_connection_t* c = x11->connection();
    // Waits for the server's answer; null means the request failed.
    xcb_get_keyboard_control_reply_t* reply =
        xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
    if (!reply)
        return s;
    // The keyboard's LEDs 1, 2 and 3 are caps, num and scroll lock.
    s.known = true;
    // A mask of 3 gives caps and num on, scroll off.
    s.caps = reply->led_mask & 1u;
    s.num = reply->led_mask & 2u;
    s.scroll = reply->led_mask & 4u;
    // xcb leaves freeing the reply to the caller.
    free(reply);
#endif
    return s;
}
