#include "base/OutputFile.h"

#include "base/NativeName.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <utility>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#include <QSaveFile>
#endif

FileCause FileCauseOf(int nErrno) {
    switch (nErrno) {
    case 0:
        return FileCause::None;
    case EACCES:
    case EPERM:
        return FileCause::NoPermission;
    case EROFS:
        return FileCause::ReadOnlyFileSystem;
    case ENOSPC:
        return FileCause::NoSpace;
#ifdef EDQUOT
    case EDQUOT:
        return FileCause::QuotaExceeded;
#endif
    case EFBIG:
        return FileCause::FileTooLarge;
    case ENOENT:
    case ENOTDIR:
        return FileCause::MissingFolder;
    case EISDIR:
        return FileCause::IsFolder;
    case ENXIO:
        return FileCause::NoReader;
    case EPIPE:
        return FileCause::ReaderGone;
    default:
        return FileCause::Other;
    }
}

QString FileCauseText(FileCause cause) {
    switch (cause) {
    case FileCause::None:
        return {};
    case FileCause::NoPermission:
        return QStringLiteral("Du hast keine Berechtigung, in diesen Ordner zu schreiben.");
    case FileCause::ReadOnlyFile:
        return QStringLiteral("Die Datei ist schreibgeschützt. Heb den Schreibschutz auf oder wähle einen "
                              "anderen Namen.");
    case FileCause::ReadOnlyFileSystem:
        return QStringLiteral(
            "Der Datenträger ist nur zum Lesen eingebunden. Wähle einen anderen Speicherort.");
    case FileCause::NoSpace:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei. Schaffe Platz oder wähle einen "
                              "anderen Speicherort.");
    case FileCause::QuotaExceeded:
        return QStringLiteral("Dein Speicherkontingent auf diesem Datenträger ist aufgebraucht.");
    case FileCause::FileTooLarge:
        return QStringLiteral("Die Datei würde größer, als das System für eine Datei erlaubt.");
    case FileCause::MissingFolder:
        return QStringLiteral("Der Ordner existiert nicht.");
    case FileCause::IsFolder:
        return QStringLiteral("Das ist ein Ordner, keine Datei.");
    case FileCause::NotAFile:
        return QStringLiteral("Das ist keine gewöhnliche Datei, sondern ein Gerät oder Socket; dorthin wird "
                              "nicht geschrieben.");
    case FileCause::NoReader:
        return QStringLiteral("Aus dieser Pipe liest niemand.");
    case FileCause::ReaderGone:
        return QStringLiteral("Der Empfänger hat aufgehört zu lesen, bevor alles geschrieben war.");
    case FileCause::SameAsInput:
        return QStringLiteral(
            "Das ist die Datei, aus der gelesen wird; sie würde dabei zerstört. Wähle einen "
            "anderen Namen.");
    case FileCause::Other:
        break;
    }
    return QStringLiteral("Beim Schreiben ist ein Fehler des Systems aufgetreten.");
}

COutputFile::COutputFile(QString path) : m_strPath(std::move(path)) {}

COutputFile::~COutputFile() {
    Cancel();
}

bool COutputFile::Fail(FileCause cause) {
    m_cause = cause;
    Cancel();
    return false;
}

QIODevice* COutputFile::Device() {
    return m_pDevice.get();
}

void IgnoreFileSizeSignal() {
#if defined(Q_OS_UNIX)
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

#if defined(Q_OS_UNIX)
namespace {
// A write into a pipe whose reader has gone fails with EPIPE instead of killing the program.
ssize_t WriteQuietly(int fd, const char* data, size_t size) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool bWasPending = sigismember(&pending, SIGPIPE) == 1;
    ssize_t n;
    do
        n = ::write(fd, data, size);
    while (n < 0 && errno == EINTR);
    const int err = errno;
    if (n < 0 && err == EPIPE && !bWasPending) {
        const timespec zero{};
        sigtimedwait(&pipeSignal, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return n;
}

// Writes to a descriptor in large pieces and keeps the first failure's errno.
class CDescriptorDevice : public QIODevice {
public:
    explicit CDescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly); }
    ~CDescriptorDevice() override { Close(); }

    bool isSequential() const override { return true; }
    int Errno() const { return m_nErrno; }

    bool Flush() {
        size_t done = 0;
        while (m_nErrno == 0 && done < m_buffer.size()) {
            ssize_t n = WriteQuietly(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n < 0)
                m_nErrno = errno;
            else if (n == 0)
                m_nErrno = EIO;
            else
                done += static_cast<size_t>(n);
        }
        m_buffer.clear();
        return m_nErrno == 0;
    }
    bool Sync() {
        if (m_nErrno == 0 && ::fsync(m_fd) != 0)
            m_nErrno = errno;
        return m_nErrno == 0;
    }
    // Some file systems report a full disk or quota only here.
    bool Close() {
        if (m_fd < 0)
            return m_nErrno == 0;
        if (::close(m_fd) != 0 && m_nErrno == 0 && errno != EINTR)
            m_nErrno = errno;
        m_fd = -1;
        return m_nErrno == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_nErrno != 0)
            return -1;
        m_buffer.append(data, static_cast<size_t>(size));
        if (m_buffer.size() >= kChunk && !Flush())
            return -1;
        return size;
    }

private:
    static constexpr size_t kChunk = 1 << 16;
    int m_fd;
    int m_nErrno = 0;
    std::string m_buffer;
};

// /dev/stdout, /dev/fd/3, /proc/self/fd/1: a descriptor the program already holds, written at
// its place (after what the shell or an earlier command wrote); -1 for any other path.
int NamedDescriptor(const QString& path) {
    if (path == QLatin1String("/dev/stdout"))
        return 1;
    if (path == QLatin1String("/dev/stderr"))
        return 2;
    static const QRegularExpression fdPath(QStringLiteral("^/(?:dev|proc/self)/fd/(\\d{1,9})$"));
    const QRegularExpressionMatch m = fdPath.match(path);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Like any writer, wait for a reader, but not for ever: a window must not hang on a pipe.
int OpenPipe(const QByteArray& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO)
            return -1;
        const timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    errno = ENXIO;
    return -1;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// mkostemp replaces the X, so the file the save replaces is the name without them.
constexpr char kTempSuffix[] = ".XXXXXX";
} // namespace

bool COutputFile::Open(const QString& inputPath) {
    const QByteArray path = NativeName(m_strPath);
    if (path.isEmpty())
        return Fail(FileCause::MissingFolder);
    struct stat input {};
    const bool bInput = !inputPath.isEmpty() && ::stat(NativeName(inputPath).constData(), &input) == 0;
    // Writes go to fd from here on; an fd below 0 is a failure errno names.
    auto take = [&](int fd) {
        if (fd < 0)
            return Fail(FileCauseOf(errno));
        m_pDevice = std::make_unique<CDescriptorDevice>(fd);
        return true;
    };

    if (const int named = NamedDescriptor(m_strPath); named >= 0) {
        struct stat st {};
        if (::fstat(named, &st) != 0)
            return Fail(FileCauseOf(errno));
        if (bInput && SameFile(st, input))
            return Fail(FileCause::SameAsInput);
        return take(::fcntl(named, F_DUPFD_CLOEXEC, 0));
    }

    struct stat st {};
    mode_t mode = 0;
    QByteArray final = path;
    if (::stat(path.constData(), &st) == 0) {
        if (bInput && SameFile(st, input))
            return Fail(FileCause::SameAsInput);
        if (S_ISDIR(st.st_mode))
            return Fail(FileCause::IsFolder);
        // Replacing it would take the pipe from its reader or the device node from the system.
        if (S_ISFIFO(st.st_mode))
            return take(OpenPipe(path));
        if (S_ISCHR(st.st_mode))
            return take(::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!S_ISREG(st.st_mode))
            return Fail(FileCause::NotAFile);
        // Through a link the file it names is replaced, and the link stays.
        if (char* real = ::realpath(path.constData(), nullptr)) {
            final = real;
            std::free(real);
        }
        // A rename would replace a write-protected file all the same; it stays protected.
        if (::access(final.constData(), W_OK) != 0) {
            const FileCause cause = FileCauseOf(errno);
            return Fail(cause == FileCause::NoPermission ? FileCause::ReadOnlyFile : cause);
        }
        mode = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    } else {
        return Fail(FileCauseOf(errno));
    }

    QByteArray temp = final + kTempSuffix;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd >= 0) {
        ::fchmod(fd, mode);
        m_temp = temp;
    }
    return take(fd);
}

bool COutputFile::Commit() {
    auto* device = static_cast<CDescriptorDevice*>(m_pDevice.get());
    if (!device)
        return Fail(m_cause == FileCause::None ? FileCause::Other : m_cause);
    const bool bSave = !m_temp.isEmpty();
    bool bOk = device->Flush();
    if (bOk && bSave)
        bOk = device->Sync();
    bOk = device->Close() && bOk;
    if (!bOk)
        return Fail(FileCauseOf(device->Errno()));
    if (bSave) {
        const QByteArray final = m_temp.chopped(sizeof kTempSuffix - 1);
        if (::rename(m_temp.constData(), final.constData()) != 0)
            return Fail(FileCauseOf(errno));
        m_temp.clear();
    }
    m_pDevice.reset();
    return true;
}

void COutputFile::Cancel() {
    m_pDevice.reset();
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

#else // other systems: Qt's atomic save, with the causes Qt can tell

bool COutputFile::Open(const QString& inputPath) {
    QFileInfo info(m_strPath);
    if (!inputPath.isEmpty() && info.exists() &&
        info.canonicalFilePath() == QFileInfo(inputPath).canonicalFilePath())
        return Fail(FileCause::SameAsInput);
    if (info.isDir())
        return Fail(FileCause::IsFolder);
    if (!QFileInfo(info.absolutePath()).exists())
        return Fail(FileCause::MissingFolder);
    auto file = std::make_unique<QSaveFile>(m_strPath);
    if (!file->open(QIODevice::WriteOnly))
        return Fail(info.exists() && !info.isWritable() ? FileCause::ReadOnlyFile : FileCause::NoPermission);
    m_pDevice = std::move(file);
    return true;
}

bool COutputFile::Commit() {
    auto* file = static_cast<QSaveFile*>(m_pDevice.get());
    if (!file || !file->commit())
        return Fail(FileCause::Other);
    m_pDevice.reset();
    return true;
}

void COutputFile::Cancel() {
    if (auto* file = static_cast<QSaveFile*>(m_pDevice.get()))
        file->cancelWriting();
    m_pDevice.reset();
}
#endif
