// The tests' own driver of a window start, kept out of the program: loaded into the program with
// QT_PLUGIN_PATH=<build>/testplugins and QT_QPA_GENERIC_PLUGINS=markreckonstarted, it waits for the
// first top-level window the display shows, lets the work queued behind that first picture run
// (the desktop registration starts there), then writes the window's title to standard output and
// ends the program normally, so everything it does at its end still runs.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {
class CStartedProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_bSeen && event->type() == QEvent::Expose && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            if (window->isExposed() && !window->transientParent()) {
                m_bSeen = true;
                // Twice queued: what the program queued at this exposure runs first.
                QTimer::singleShot(0, this, [this, window] {
                    QTimer::singleShot(0, this, [window] {
                        const QByteArray title = window->title().toUtf8() + '\n';
#ifdef _WIN32
                        // Text mode would end the line with \r\n; the tests read it as Linux writes it.
                        std::fflush(stdout);
                        const int mode = _setmode(_fileno(stdout), _O_BINARY);
#endif
                        std::fwrite(title.constData(), 1, static_cast<size_t>(title.size()), stdout);
                        std::fflush(stdout);
#ifdef _WIN32
                        if (mode != -1)
                            _setmode(_fileno(stdout), mode);
#endif
                        QCoreApplication::exit(0);
                    });
                });
            }
        }
        return false;
    }

private:
    bool m_bSeen = false;
};
} // namespace

class CStartedProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "StartedProbe.json")
public:
    QObject* create(const QString&, const QString&) override {
        auto* probe = new CStartedProbe;
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

#include "StartedProbe.moc"
