#include "base/SaveLock.h"

#include "base/NativeName.h"
#include "base/OutputFile.h"
#include "base/Text.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
qsizetype NameLimit(const QByteArray& folder) {
    const long n = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return n > 0 ? static_cast<qsizetype>(n) : 255;
}

// Process id, user, program and computer of this process, a line each.
QByteArray HolderText() {
    QByteArray text = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    const struct passwd* pw = ::getpwuid(::geteuid());
    text += pw ? QByteArray(pw->pw_name) : QByteArray::number(static_cast<qint64>(::geteuid()));
    text += '\n';
    QByteArray program;
    QFile comm(QStringLiteral("/proc/self/comm"));
    if (comm.open(QIODevice::ReadOnly))
        program = comm.readAll().trimmed();
    text += (program.isEmpty() ? QByteArray("markreckon") : program) + '\n';
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    text += QByteArray(host) + '\n';
    return text;
}

QByteArray ReadHolder(int fd) {
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

// "markreckon, Prozess 1234 des Benutzers anna", empty when the lock file names nobody alive.
QString HolderName(const QByteArray& holder) {
    const QList<QByteArray> lines = holder.split('\n');
    if (lines.size() < 4)
        return {};
    bool bNumber = false;
    const qint64 pid = lines[0].toLongLong(&bNumber);
    if (!bNumber || pid <= 0)
        return {};
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const bool bHere = lines[3] == QByteArray(host);
    // A holder that wrote and ended, whose lock file another writer took over without writing.
    if (bHere && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return {};
    QString text =
        QStringLiteral("%1, Prozess %2 des Benutzers %3")
            .arg(QString::fromLocal8Bit(lines[2]), QString::number(pid), QString::fromLocal8Bit(lines[1]));
    if (!bHere)
        text += QStringLiteral(" auf dem Rechner %1").arg(QString::fromLocal8Bit(lines[3]));
    return text;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether fd is still the file at path: a holder that is done removes it, and a new one is made.
bool StillThere(int fd, const QByteArray& path) {
    struct stat mine {
    }, there{};
    return ::fstat(fd, &mine) == 0 && ::lstat(path.constData(), &there) == 0 && SameFile(mine, there);
}

} // namespace

QByteArray SaveLockPath(const QByteArray& localPath) {
    const QByteArray final = FileASaveReplaces(localPath);
    const qsizetype slash = final.lastIndexOf('/');
    const QByteArray folder = final.left(slash + 1);
    const QByteArray name = final.mid(slash + 1);
    QByteArray lockName = '.' + name + ".lock";
    const qsizetype limit = NameLimit(folder);
    if (lockName.size() > limit) {
        qsizetype cut = limit - 1 - 1 - 8 - 5; // ".", "~", the mark, ".lock"
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        lockName = '.' + name.left(cut) + '~' + SaveLockNameMark(name) + ".lock";
    }
    return folder + lockName;
}

bool CSaveLock::Acquire(QString* whyNot, int nWaitMs) {
    Release();
    const QByteArray path = NativeName(m_strPath); // a name's own bytes, also where they are no UTF-8
    if (path.isEmpty())
        return true;
    // Only what a save replaces by a file of its own is locked; a pipe or device is written into.
    struct stat target {};
    if (::stat(path.constData(), &target) == 0 ? !S_ISREG(target.st_mode) : errno != ENOENT)
        return true;
    m_lockPath = SaveLockPath(path);

    CSaveLockWait wait(nWaitMs);
    for (;;) {
        bool bWritable = true;
        int fd = ::open(m_lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            // Another user's lock file: locked all the same, but not written.
            bWritable = false;
            fd = ::open(m_lockPath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        }
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            fd = -1;
        }
        if (fd < 0)
            return true; // no lock can be had here; the save names the cause if it cannot write either

        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (!StillThere(fd, m_lockPath))
                    break; // it was removed by the holder before: take the new one
                m_fd = fd;
                // A signal now removes it; one just before leaves a lock file that the next writer
                // takes over, which is no harm.
                m_onSignal.Register(m_lockPath);
                // Only a file of its own: a link planted in its place must not be written through.
                if (bWritable && st.st_nlink == 1) {
                    const QByteArray holder = HolderText();
                    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, holder.constData(), holder.size(), 0) < 0) {
                        // The holder stays unnamed.
                    }
                }
                return true;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                // A file system without locks: saved as before.
                ::close(fd);
                return true;
            }
            if (!StillThere(fd, m_lockPath)) {
                wait.Restart(); // a writer finished
                break;
            }
            const QByteArray holder = ReadHolder(fd);
            if (!wait.Held(holder)) {
                ::close(fd);
                if (whyNot)
                    *whyNot = SaveLockBusyText(m_strPath, HolderName(holder), nWaitMs);
                return false;
            }
            wait.Pause();
        }
        ::close(fd);
    }
}

void CSaveLock::Release() {
    if (m_fd < 0)
        return;
    // No longer for a signal to remove: once it is gone, the name may be another writer's lock.
    m_onSignal.Unregister();
    // Removed while still held, so no other writer can have taken it in between.
    if (StillThere(m_fd, m_lockPath))
        ::unlink(m_lockPath.constData());
    ::close(m_fd);
    m_fd = -1;
}
