#pragma once
#include <ctime>
#include <functional>

// The current local time as the report reads it; tests fix it.
std::time_t CurrentTime();
void SetClock(std::function<std::time_t()> clock);
