/*
 * Joins the registration thread when asked, and at the latest on destruction.
 */
#include "window/ShellRegistration.h"

namespace Shell {
CBackgroundRegistration::~CBackgroundRegistration() {
    Wait();
}

void CBackgroundRegistration::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}
} // namespace Shell
