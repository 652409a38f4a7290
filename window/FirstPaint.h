#pragma once
#include <functional>
#include <vector>

class QWidget;

// Work that the first picture of the window does not need waits until that picture is on the
// screen: the calls run in the order given, once, after the window's first exposure has been
// painted. A window that is never exposed (a platform without a screen of its own) runs them
// after a short wait instead.
class CFirstPaint {
public:
    void Then(std::function<void()> call);
    // The window must have been shown.
    void Watch(QWidget* window);
    bool Done() const { return m_bDone; }

private:
    void Run();
    std::vector<std::function<void()>> m_calls;
    bool m_bDone = false;
    bool m_bWatching = false;
};
