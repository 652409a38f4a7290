/*
 * Starts a private cupsd, waits until it answers, and lets tests set up queues and list jobs
 * through the CUPS command-line tools. The constructor does all the starting; each step that fails
 * leaves its reason in m_strUnavailable and returns, so later steps can count on the earlier ones.
 * Run is the common path to the tools: it passes Env, which points them at this scheduler's
 * socket, and AddQueue, Jobs and the start-up wait are built on it. The destructor ends the
 * process.
 */
#include "support/CupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {
// The search path comes first. The sbin folders are a fallback because an ordinary user's PATH
// often leaves them out, and cupsd and lpadmin are commonly installed there. The result is empty
// when both searches fail.
QString FindTool(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

// Compares the written count with the UTF-8 length, not the QString length: "é" is one character
// but two bytes.
bool WriteText(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}
} // namespace

CCupsServer::CCupsServer() {
    const QString cupsd = FindTool(QStringLiteral("cupsd"));
    // Both tools are looked up before anything is created or started, since a scheduler without
    // lpadmin could run but get no queues.
    if (cupsd.isEmpty() || FindTool(QStringLiteral("lpadmin")).isEmpty()) {
        m_strUnavailable = QStringLiteral("cupsd or lpadmin is not installed (cups-daemon, cups-client)");
        return;
    }
    if (!m_dir.isValid()) {
        m_strUnavailable = QStringLiteral("no temporary folder for the scheduler");
        return;
    }
    // The folders named in the two configuration files, plus the home folder that Env hands to the
    // tools, exist before cupsd starts.
    QDir root(m_dir.path());
    for (const char* sub : {"spool", "cache", "state", "log", "home"})
        root.mkpath(QString::fromLatin1(sub));
    // The scheduler's own user reads its folders when it runs as root.
    for (const QString& sub :
         {QString(), QStringLiteral("spool"), QStringLiteral("cache"), QStringLiteral("state")})
        QFile::setPermissions(root.filePath(sub), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther);
    const QString conf = QStringLiteral("Listen %1\n"
                                        "LogLevel warn\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n")
                             .arg(Socket());
    // A single arg() call replaces every %1, so all these paths share the temporary folder as
    // their root.
    const QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                         "StateDir %1/state\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                         "Sandboxing Relaxed\n")
                              .arg(m_dir.path());
    if (!WriteText(root.filePath("cupsd.conf"), conf) ||
        !WriteText(root.filePath("cups-files.conf"), files)) {
        m_strUnavailable = QStringLiteral("the scheduler's configuration cannot be written");
        return;
    }
    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath("cupsd.conf"),
                           QStringLiteral("-s"), root.filePath("cups-files.conf")});
    // This confirms the launch of the process and no more; the socket may not exist yet, hence the
    // polling below.
    if (!m_cupsd->waitForStarted(10000)) {
        m_strUnavailable = QStringLiteral("cupsd does not start: ") + m_cupsd->errorString();
        return;
    }
    // Ready once it answers on its socket.
    QDeadlineTimer deadline(20000);
    // The deadline is checked between attempts, so an lpstat call already under way may run past
    // the 20 seconds.
    while (!deadline.hasExpired()) {
        if (m_cupsd->state() != QProcess::Running) {
            m_strUnavailable = QStringLiteral("cupsd ended at once: ") +
                               QString::fromLocal8Bit(m_cupsd->readAll()).trimmed() + QLatin1Char(' ') +
                               Log();
            return;
        }
        // The file check comes first so that no lpstat process is spent before the socket appears.
        // The file alone is not enough: lpstat must also exit with 0.
        if (QFileInfo::exists(Socket()) && Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}))
            return;
        QThread::msleep(50);
    }
    // Reached when the time is up. The process is kept in m_cupsd, so the destructor still ends
    // it.
    m_strUnavailable = QStringLiteral("cupsd does not answer on its socket: ") + Log();
}

// Asks cupsd to stop and waits up to 10 seconds before killing it. This runs before the members
// are destroyed, so the temporary folder is still there while the scheduler shuts down. m_cupsd is
// null when the constructor gave up before the launch.
CCupsServer::~CCupsServer() {
    if (m_cupsd && m_cupsd->state() == QProcess::Running) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(10000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(5000);
        }
    }
}

QString CCupsServer::Socket() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("cups.sock"));
}

// Works on a copy of the caller's environment and overwrites these two entries if they were set.
// CUPS takes a value that starts with a slash as the path of a local socket.
QProcessEnvironment CCupsServer::Env(QProcessEnvironment base) const {
    base.insert(QStringLiteral("CUPS_SERVER"), Socket());
    base.insert(QStringLiteral("HOME"), QDir(m_dir.path()).filePath(QStringLiteral("home")));
    return base;
}

// Blocks for up to 30 seconds. A tool that cannot be started, runs out of time, crashes or exits
// with another status than 0 gives false. `out` is filled before the result is judged, and the
// merged channels put error text there too.
bool CCupsServer::Run(const QString& tool, const QStringList& args, QString* out) const {
    QProcess p;
    p.setProcessEnvironment(Env());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(FindTool(tool), args);
    const bool bDone = p.waitForFinished(30000);
    if (out)
        *out = QString::fromLocal8Bit(p.readAll());
    return bDone && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool CCupsServer::AddQueue(const QString& name, bool makeDefault) const {
    // A raw queue: the job goes to the device as it came, and the device is nothing.
    if (!Run(QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
              QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw")}))
        return false;
    // The queue has to exist before it can become the default, so this is a second lpadmin call.
    // Without makeDefault the first success is enough.
    return !makeDefault || Run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

QStringList CCupsServer::Jobs() const {
    QString out;
    Run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")}, &out);
    // Empty parts are skipped, so the newline that ends the output adds no entry and no output
    // gives an empty list.
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Empty when the log cannot be opened, for instance before cupsd has written one.
QString CCupsServer::Log() const {
    QFile f(QDir(m_dir.path()).filePath(QStringLiteral("log/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}
