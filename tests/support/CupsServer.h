#pragma once
// A print service of the test's own: cupsd in the foreground with its configuration, socket, spool
// and logs in a temporary folder, never the system's. Queues are raw and write to /dev/null.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class CCupsServer {
public:
    CCupsServer();
    ~CCupsServer();
    CCupsServer(const CCupsServer&) = delete;
    CCupsServer& operator=(const CCupsServer&) = delete;

    // Empty when the scheduler runs; else why it cannot here, for GTEST_SKIP.
    const QString& Unavailable() const { return m_strUnavailable; }
    QString Socket() const;
    // The environment of a program that prints through this scheduler only (CUPS_SERVER, a HOME
    // of its own so that no lpoptions of the user's count).
    QProcessEnvironment Env(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;
    // lpadmin, cupsreject, cupsdisable, lpstat ... against this scheduler; false with the output
    // in `out` when the tool failed.
    bool Run(const QString& tool, const QStringList& args, QString* out = nullptr) const;
    // A raw queue that accepts jobs; `makeDefault` makes it the scheduler's default printer.
    bool AddQueue(const QString& name, bool makeDefault = false) const;
    // The jobs of every state the scheduler keeps, as lpstat -W all -o lists them.
    QStringList Jobs() const;
    QString Log() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    QString m_strUnavailable;
};
