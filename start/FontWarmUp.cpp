/*
 * Joins the warm-up thread once; later calls, the destructor's included, return at once.
 */
#include "start/FontWarmUp.h"

void CFontWarmUp::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}
