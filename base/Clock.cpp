/*
 * Returns the time of a replaceable clock, or the system's while none is set.
 */
#include "base/Clock.h"

namespace {
std::function<std::time_t()>& Clock() {
    static std::function<std::time_t()> clock;
    return clock;
}
} // namespace

std::time_t CurrentTime() {
    return Clock() ? Clock()() : std::time(nullptr);
}
void SetClock(std::function<std::time_t()> clock) {
    Clock() = std::move(clock);
}
