/*
 * Holds calls back until the watched window has been exposed or a timeout has passed. Watch hangs
 * a CExposeWatch on the window's native handle, whose Fire leads to Run, and Then runs a call
 * directly once m_bDone is set. Both the exposure and the timer may reach Fire, so Run lets only
 * the first through.
 */
#include "window/FirstPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// Milliseconds to wait for an exposure that may never come.
constexpr int kUnexposedWait = 1000;

class CExposeWatch : public QObject {
public:
    CExposeWatch(QWidget* widget, std::function<void()> exposed)
        : QObject(widget), m_exposed(std::move(exposed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued: the widget paints this exposure when the filter returns.
            QTimer::singleShot(0, this, [this] { Fire(); });
        }
        return false;
    }
    void Fire() {
        if (auto exposed = std::move(m_exposed))
            exposed();
        deleteLater();
    }

private:
    std::function<void()> m_exposed;
};
} // namespace

void CFirstPaint::Then(std::function<void()> call) {
    if (m_bDone)
        call();
    else
        m_calls.push_back(std::move(call));
}

void CFirstPaint::Watch(QWidget* window) {
    if (m_bWatching || m_bDone)
        return;
    m_bWatching = true;
    auto* watch = new CExposeWatch(window, [this] { Run(); });
    QWindow* handle = window->windowHandle();
    if (handle && handle->isExposed())
        QTimer::singleShot(0, watch, [watch] { watch->Fire(); });
    else if (handle)
        handle->installEventFilter(watch);
    // Bound to watch, so the timer lapses when the watch has already deleted itself.
    QTimer::singleShot(kUnexposedWait, watch, [watch] { watch->Fire(); });
}

void CFirstPaint::Run() {
    if (m_bDone)
        return;
    // Set before the calls run: a Then made inside one of them runs at once instead of landing in
    // a list nobody reads again.
    m_bDone = true;
    std::vector<std::function<void()>> calls = std::move(m_calls);
    m_calls.clear();
    for (auto& call : calls)
        call();
}
