#pragma once
// The messages logged while one of these lives, with the given logging rules in force ("" for
// none); the handler and rules before it are back when it ends.
#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QStringList>

class CLogCapture {
public:
    explicit CLogCapture(const QString& rules) {
        s_pSelf = this;
        m_previous = qInstallMessageHandler(Handler);
        QLoggingCategory::setFilterRules(rules);
    }
    ~CLogCapture() {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
        s_pSelf = nullptr;
    }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    // "category: message", one a line.
    QString Text() const {
        QMutexLocker lock(&s_mutex);
        return m_lines.join(QLatin1Char('\n'));
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext& context, const QString& message) {
        QMutexLocker lock(&s_mutex);
        if (s_pSelf)
            s_pSelf->m_lines << QString::fromLatin1(context.category ? context.category : "") +
                                    QStringLiteral(": ") + message;
    }

    inline static QMutex s_mutex;
    inline static CLogCapture* s_pSelf = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
