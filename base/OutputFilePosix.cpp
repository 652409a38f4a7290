#include "base/OutputFile.h"

#include "base/BufferedDevice.h"
#include "base/NativeName.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#if defined(Q_OS_LINUX)
#include <sys/xattr.h>
#endif

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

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
class CDescriptorDevice : public CBufferedDevice {
public:
    explicit CDescriptorDevice(int fd) : m_fd(fd) {}
    ~CDescriptorDevice() override { Close(); }

    int Errno() const { return static_cast<int>(Error()); }
    bool Sync() {
        if (Error() == 0 && ::fsync(m_fd) != 0)
            Keep(static_cast<unsigned long>(errno));
        return Error() == 0;
    }
    // Some file systems report a full disk or quota only here.
    bool Close() {
        if (m_fd < 0)
            return Error() == 0;
        if (::close(m_fd) != 0 && errno != EINTR)
            Keep(static_cast<unsigned long>(errno));
        m_fd = -1;
        return Error() == 0;
    }

protected:
    unsigned long WriteOut(const std::string& data) override {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = WriteQuietly(m_fd, data.data() + done, data.size() - done);
            if (n < 0)
                return static_cast<unsigned long>(errno);
            if (n == 0)
                return EIO;
            done += static_cast<size_t>(n);
        }
        return 0;
    }

private:
    int m_fd;
};

// /dev/stdout, /dev/fd/3, /proc/self/fd/1: a descriptor the program already holds, written at
// its place (after what the shell or an earlier command wrote); -1 for any other path.
bool FolderExists(const QByteArray& filePath) {
    const qsizetype slash = filePath.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : filePath.left(slash);
    struct stat st {};
    return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int NamedDescriptor(const QString& path) {
    // "-" is standard output, as for every command-line tool.
    if (path == QLatin1String("-") || path == QLatin1String("/dev/stdout"))
        return 1;
    if (path == QLatin1String("/dev/stderr"))
        return 2;
    // /dev/fd/N or /proc/self/fd/N (no regular expression: compiling one costs more than a short
    // print run's writing).
    QStringView number(path);
    if (number.startsWith(QLatin1String("/dev/fd/")))
        number = number.mid(8);
    else if (number.startsWith(QLatin1String("/proc/self/fd/")))
        number = number.mid(14);
    else
        return -1;
    if (number.isEmpty() || number.size() > 9)
        return -1;
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return number.toInt();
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

// The path a chain of symbolic links ends in, as the system follows it; the path itself when it is
// no link. Empty with errno ELOOP after as many links as the system follows.
QByteArray FollowLinks(QByteArray path) {
    for (int nHops = 0; nHops < 40; ++nHops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
        if (n < 0 || n >= target.size())
            return path;
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0)
                target.prepend(path.left(slash + 1));
        }
        path = target;
    }
    errno = ELOOP;
    return {};
}

// The longest name the folder of `path` takes.
qsizetype NameLimit(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const long n = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return n > 0 ? static_cast<qsizetype>(n) : 255;
}

// ".XXXXXX" after the name; a name too long for that is shortened, never inside a UTF-8 letter.
constexpr qsizetype kTempSuffixLength = 7;
QByteArray TempName(const QByteArray& final) {
    const qsizetype slash = final.lastIndexOf('/');
    const QByteArray folder = final.left(slash + 1);
    QByteArray name = final.mid(slash + 1);
    const qsizetype limit = NameLimit(final) - kTempSuffixLength;
    if (limit > 0 && name.size() > limit) {
        qsizetype cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    name += '.';
    for (qsizetype i = 1; i < kTempSuffixLength; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))];
    return folder + name;
}

#if defined(Q_OS_LINUX)
// A POSIX access list as Linux stores it in "system.posix_acl_access": a version, then entries of
// tag, permission and id, little-endian, in the order of their tags and ids.
constexpr char kAclName[] = "system.posix_acl_access";
enum : uint16_t {
    kUserObj = 0x01,
    kUser = 0x02,
    kGroupObj = 0x04,
    kGroup = 0x08,
    kMask = 0x10,
    kOther = 0x20
};
struct AclEntry {
    uint16_t nTag;
    uint16_t nPerm;
    uint32_t nId;
};
constexpr uint32_t kNoId = 0xFFFFFFFFu;

uint32_t Le(const unsigned char* p, int nBytes) {
    uint32_t v = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The entries of a file's access list; empty when it has none beyond its mode.
std::vector<AclEntry> ReadAcl(const QByteArray& path) {
    std::vector<AclEntry> entries;
    unsigned char buffer[4 + 8 * 256];
    const ssize_t n = ::getxattr(path.constData(), kAclName, buffer, sizeof buffer);
    if (n < 4 || (n - 4) % 8 != 0 || Le(buffer, 4) != 2)
        return entries;
    int nBase = 0;
    for (ssize_t at = 4; at < n; at += 8) {
        entries.push_back({static_cast<uint16_t>(Le(buffer + at, 2)),
                           static_cast<uint16_t>(Le(buffer + at + 2, 2)), Le(buffer + at + 4, 4)});
        const uint16_t nTag = entries.back().nTag;
        nBase += nTag == kUserObj || nTag == kGroupObj || nTag == kOther;
    }
    // The three entries of the mode are always there; a list without them is not taken.
    if (nBase != 3)
        entries.clear();
    return entries;
}

bool WriteAcl(int fd, std::vector<AclEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const AclEntry& a, const AclEntry& b) {
        return a.nTag != b.nTag ? a.nTag < b.nTag : a.nId < b.nId;
    });
    QByteArray bytes;
    auto put = [&bytes](uint32_t v, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.nTag, 2);
        put(e.nPerm, 2);
        put(e.nId, 4);
    }
    return ::fsetxattr(fd, kAclName, bytes.constData(), static_cast<size_t>(bytes.size()), 0) == 0;
}

AclEntry* FindAcl(std::vector<AclEntry>& entries, uint16_t nTag, uint32_t nId = kNoId) {
    for (AclEntry& e : entries)
        if (e.nTag == nTag && (nId == kNoId || e.nId == nId))
            return &e;
    return nullptr;
}
#endif

// Whether user `uid` is in group `gid`, as far as the user database tells.
bool InGroup(uid_t uid, gid_t gid) {
    const struct passwd* pw = ::getpwuid(uid);
    if (!pw)
        return false;
    if (pw->pw_gid == gid)
        return true;
    int nGroups = 64;
    std::vector<gid_t> groups(static_cast<size_t>(nGroups));
    if (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &nGroups) < 0) {
        groups.resize(static_cast<size_t>(nGroups));
        if (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &nGroups) < 0)
            return false;
    }
    groups.resize(static_cast<size_t>(nGroups));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// The new file `fd` of a save as the old one was: owner, group, mode and access list. Where this
// user may not give it back, access list entries keep the owner's and the group's rights; without
// access lists the save goes on only when the owner and the group keep their access anyway.
FileCause KeepOwnership(int fd, const struct stat& old, const QByteArray& oldPath) {
    const mode_t mode = old.st_mode & 07777;
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return FileCauseOf(errno);
    bool bOwner = now.st_uid == old.st_uid, bGroup = now.st_gid == old.st_gid;
    if (!bOwner || !bGroup) {
        if (::fchown(fd, old.st_uid, old.st_gid) == 0)
            bOwner = bGroup = true;
        else if (!bGroup && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0)
            bGroup = true;
    }
    // After fchown, which clears the set-id bits.
    ::fchmod(fd, mode);
#if defined(Q_OS_LINUX)
    std::vector<AclEntry> acl = ReadAcl(oldPath);
    if (bOwner && bGroup) {
        // A list the folder gave the new file by default would not be the old file's.
        if (acl.empty() ? ::fremovexattr(fd, kAclName) == 0 : !WriteAcl(fd, acl))
            ::fchmod(fd, mode);
        return FileCause::None;
    }
    if (acl.empty())
        acl = {{kUserObj, static_cast<uint16_t>((mode >> 6) & 7), kNoId},
               {kGroupObj, static_cast<uint16_t>((mode >> 3) & 7), kNoId},
               {kOther, static_cast<uint16_t>(mode & 7), kNoId}};
    const AclEntry ownerEntry = *FindAcl(acl, kUserObj), groupEntry = *FindAcl(acl, kGroupObj);
    const uint16_t nOther = FindAcl(acl, kOther) ? FindAcl(acl, kOther)->nPerm : 0;
    const AclEntry* mask = FindAcl(acl, kMask);
    uint16_t nMask = mask ? mask->nPerm : groupEntry.nPerm;
    auto named = [&](uint16_t nTag, uint32_t nId, uint16_t nPerm) {
        if (AclEntry* e = FindAcl(acl, nTag, nId))
            e->nPerm = nPerm;
        else
            acl.push_back({nTag, nPerm, nId});
        nMask = static_cast<uint16_t>(nMask | nPerm);
    };
    if (!bOwner)
        named(kUser, old.st_uid, ownerEntry.nPerm);
    if (!bGroup) {
        named(kGroup, old.st_gid, static_cast<uint16_t>(groupEntry.nPerm & (mask ? mask->nPerm : 7)));
        // The file's new group had only what everybody had.
        FindAcl(acl, kGroupObj)->nPerm = nOther;
    }
    if (AclEntry* e = FindAcl(acl, kMask))
        e->nPerm = nMask;
    else
        acl.push_back({kMask, nMask, kNoId});
    if (WriteAcl(fd, acl))
        return FileCause::None;
#else
    (void)oldPath;
#endif
    // No access lists: the owner and the group keep what they had only through the mode.
    const mode_t ownerNeeds = (mode >> 6) & 7, groupHad = (mode >> 3) & 7, others = mode & 7;
    const gid_t group = bGroup ? old.st_gid : now.st_gid;
    const mode_t ownerGets = InGroup(old.st_uid, group) ? groupHad : others;
    if (!bOwner && (ownerGets & ownerNeeds) != ownerNeeds)
        return FileCause::OwnerLosesAccess;
    if (!bGroup && (others & groupHad) != groupHad)
        return FileCause::GroupLosesAccess;
    return FileCause::None;
}
} // namespace

QByteArray FileASaveReplaces(const QByteArray& localPath) {
    if (char* real = ::realpath(localPath.constData(), nullptr)) {
        QByteArray final(real);
        std::free(real);
        return final;
    }
    // A link to a file that does not exist yet: that file is made.
    const QByteArray followed = FollowLinks(localPath);
    return followed.isEmpty() ? localPath : followed;
}

FileCause MakeFolders(const QString& path) {
    const QByteArray bytes = NativeName(path);
    if (bytes.isEmpty())
        return FileCause::MissingFolder;
    // Each folder from the top, as `mkdir -p` makes them.
    for (qsizetype end = 1; end <= bytes.size(); ++end) {
        if (end < bytes.size() && bytes[end] != '/')
            continue;
        if (bytes[end - 1] == '/')
            continue;
        const QByteArray part = bytes.left(end);
        if (::mkdir(part.constData(), 0777) == 0)
            continue;
        const int err = errno;
        struct stat st {};
        if (::stat(part.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            return FileCause::NotAFolder;
        }
        if (err == EEXIST) // a link to nothing
            return FileCause::NotAFolder;
        return FileCauseOf(err);
    }
    return FileCause::None;
}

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
    const bool bExists = ::stat(path.constData(), &st) == 0;
    if (bExists) {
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
    } else if (errno != ENOENT) {
        return Fail(FileCauseOf(errno));
    }
    // Through a link the file it names is replaced, or made, and the link stays.
    const QByteArray final = FileASaveReplaces(path);
    // A rename would replace a write-protected file all the same; it stays protected.
    if (bExists && ::access(final.constData(), W_OK) != 0) {
        const FileCause cause = FileCauseOf(errno);
        return Fail(cause == FileCause::NoPermission ? FileCause::ReadOnlyFile : cause);
    }

    // An old file's mode is given to the new one once it is made; a new one gets what the umask
    // and the folder's default access list give.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QByteArray temp = TempName(final);
        // Known before the file exists, so that no signal can leave it behind.
        m_tempOnSignal.Register(temp);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bExists ? 0600 : 0666);
        if (fd >= 0) {
            m_temp = temp;
            m_final = final;
        } else if (errno != EEXIST) {
            const int err = errno;
            m_tempOnSignal.Unregister();
            errno = err;
            break;
        }
    }
    if (fd >= 0 && bExists) {
        if (const FileCause cause = KeepOwnership(fd, st, final); cause != FileCause::None) {
            ::close(fd);
            return Fail(cause);
        }
    } else if (fd < 0 && errno == ENOENT && FolderExists(final)) {
        // The folder is there but takes no new file (/proc, /sys): its absence is not the cause.
        return Fail(FileCause::NoNewFiles);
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
        if (::rename(m_temp.constData(), m_final.constData()) != 0)
            return Fail(FileCauseOf(errno));
        m_tempOnSignal.Unregister();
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
    m_tempOnSignal.Unregister();
}
