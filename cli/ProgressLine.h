#pragma once
// The one-line counter of a long run ("37 von 120 Bögen"): shown only on a terminal, only once
// the run has taken more than a second, redrawn at most ten times a second, cleared at the end.
#include <chrono>
#include <cstddef>
#include <string>

class CProgressLine {
public:
    using Clock = std::chrono::steady_clock;
    CProgressLine(bool bTerminal, Clock::time_point start) : m_bTerminal(bTerminal), m_start(start) {}

    // What to write to the terminal now; often nothing.
    std::string Update(long long nDone, long long nTotal, Clock::time_point now);
    // What takes the counter off the line again; nothing when it is not shown.
    std::string Clear();
    bool IsShown() const { return m_nWidth > 0; }

private:
    bool m_bTerminal;
    Clock::time_point m_start;
    Clock::time_point m_lastShown;
    size_t m_nWidth = 0; // characters on the line, 0 when nothing is shown
};
