/*
 * Builds the strings that draw and erase the counter but writes none of them itself. The width
 * kept between calls tells both whether a counter is on the line and how much must be blanked.
 */
#include "cli/ProgressLine.h"

#include <QString>

std::string CProgressLine::Update(long long nDone, long long nTotal, Clock::time_point now) {
    if (!m_bTerminal || now - m_start <= std::chrono::seconds(1) ||
        (IsShown() && now - m_lastShown < std::chrono::milliseconds(100)))
        return {};
    m_lastShown = now;
    const QString text = QStringLiteral("%1 von %2 Bögen").arg(nDone).arg(nTotal);
    // Counted in QString units, since the ö takes two bytes in UTF-8 and would blank too much.
    const size_t width = static_cast<size_t>(text.size());
    std::string out = "\r" + text.toStdString();
    // A shorter text than the last one leaves none of it behind.
    if (width < m_nWidth)
        out += std::string(m_nWidth - width, ' ') + "\r" + text.toStdString();
    m_nWidth = std::max(m_nWidth, width);
    return out;
}

std::string CProgressLine::Clear() {
    if (!IsShown())
        return {};
    std::string out = "\r" + std::string(m_nWidth, ' ') + "\r";
    m_nWidth = 0;
    return out;
}
