/*
 * Wraps an icon path in an engine that calls ProgramIcon on the first request for a picture or a
 * size, keeps the resulting QIcon and passes such requests on to it.
 */
#include "window/LazyIcon.h"

#include <QIconEngine>
#include <optional>

namespace {
class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(QString path) : m_strPath(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // The program's own icons always exist; asking must not read them.
    bool isNull() override { return m_icon ? m_icon->isNull() : false; }
    QString key() const override { return QStringLiteral("MarkReckonLazyIcon"); }
    // The copy gets only the path, so it reads the icon again at its own first use.
    QIconEngine* clone() const override { return new LazyIconEngine(m_strPath); }

private:
    const QIcon& Icon() {
        // The optional tells unread from read: a null icon is kept too and not read again.
        if (!m_icon)
            m_icon = ProgramIcon(m_strPath);
        return *m_icon;
    }
    QString m_strPath;
    std::optional<QIcon> m_icon;
};
} // namespace

QIcon LazyIcon(const QString& path) {
    // QIcon owns the engine and deletes it.
    return QIcon(new LazyIconEngine(path));
}
