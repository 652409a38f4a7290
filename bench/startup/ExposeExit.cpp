// Loaded into any Qt program with QT_PLUGIN_PATH=<this folder>/plugins and
// QT_QPA_GENERIC_PLUGINS=benchexposeexit: the process ends at the first window the display shows,
// before anything is painted, so the time from exec to exit is the time to the mapped window.
#include <QEvent>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QWindow>
#include <unistd.h>

namespace {
class CExposeExit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed())
            _exit(0); // nothing after this point is start-up
        return false;
    }
};
} // namespace

class CExposeExitPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ExposeExit.json")
public:
    QObject* create(const QString&, const QString&) override {
        auto* filter = new CExposeExit;
        QCoreApplication::instance()->installEventFilter(filter);
        return filter;
    }
};

#include "ExposeExit.moc"
