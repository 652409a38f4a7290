// The lock of a save on Windows. LockFileEx locks are binding: a locked range cannot be read by
// anyone else, so the lock is taken on one byte far beyond the end, and the waiting writers read
// the holder's text at the start. Every handle shares reading, writing and deleting, so the holder
// can remove the file while others wait on it; such a file lingers as "to be deleted" until their
// handles close, and cannot be opened meanwhile: a writer that meets it waits and tries again.
#include "base/NativeName.h"
#include "base/NativeNameWindows.h"
#include "base/OutputFile.h"
#include "base/SaveLock.h"

#include "base/WinApiWindows.h"

#include <QDir>
#include <QFileInfo>
#include <string>

namespace {
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF; // far beyond any holder's text

constexpr qsizetype kNameLimit = 255; // UTF-16 units in a name

QString FromWideBuffer(const wchar_t* text) {
    return FromWide(text);
}

// Process id, user, program and computer of this process, a line each, in UTF-8.
QByteArray HolderText() {
    QByteArray text = QByteArray::number(static_cast<qint64>(::GetCurrentProcessId())) + '\n';
    wchar_t user[256] = {};
    DWORD nUser = 256;
    text += (::GetUserNameW(user, &nUser) ? FromWideBuffer(user) : QStringLiteral("?")).toUtf8() + '\n';
    wchar_t module[MAX_PATH] = {};
    const DWORD nModule = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    QString program = nModule > 0 && nModule < MAX_PATH
                          ? QFileInfo(FromWide(module, nModule)).completeBaseName()
                          : QString();
    text += (program.isEmpty() ? QStringLiteral("markreckon") : program).toUtf8() + '\n';
    wchar_t host[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD nHost = MAX_COMPUTERNAME_LENGTH + 1;
    text += (::GetComputerNameW(host, &nHost) ? FromWideBuffer(host) : QString()).toUtf8() + '\n';
    return text;
}

QByteArray ReadHolder(HANDLE handle) {
    char buffer[1024];
    OVERLAPPED at{};
    DWORD n = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &n, &at))
        return {};
    return QByteArray(buffer, static_cast<qsizetype>(n));
}

bool StillRunning(DWORD pid) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // not there, or not ours to look at
    DWORD code = 0;
    const bool bRunning = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return bRunning;
}

// "markreckon, Prozess 1234 des Benutzers anna", empty when the lock file names nobody alive.
QString HolderName(const QByteArray& holder) {
    const QList<QByteArray> lines = holder.split('\n');
    if (lines.size() < 4)
        return {};
    bool bNumber = false;
    const qint64 pid = lines[0].toLongLong(&bNumber);
    if (!bNumber || pid <= 0 || pid > 0xFFFFFFFFLL)
        return {};
    wchar_t host[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD nHost = MAX_COMPUTERNAME_LENGTH + 1;
    const QString here = ::GetComputerNameW(host, &nHost) ? FromWideBuffer(host) : QString();
    const bool bHere = QString::fromUtf8(lines[3]).compare(here, Qt::CaseInsensitive) == 0;
    if (bHere && !StillRunning(static_cast<DWORD>(pid)))
        return {};
    QString text = QStringLiteral("%1, Prozess %2 des Benutzers %3")
                       .arg(QString::fromUtf8(lines[2]), QString::number(pid), QString::fromUtf8(lines[1]));
    if (!bHere)
        text += QStringLiteral(" auf dem Rechner %1").arg(QString::fromUtf8(lines[3]));
    return text;
}

// Whether the handle is still the file at path: a holder that is done removes it.
bool StillThere(HANDLE handle, const std::wstring& path) {
    return WindowsFileIdOf(handle) == WindowsFileIdOf(path, true);
}

HANDLE OpenLock(const std::wstring& path, DWORD access) {
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, access & GENERIC_WRITE ? OPEN_ALWAYS : OPEN_EXISTING,
                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// A handle's file is a plain file of its own: no link planted in the lock's place, no folder.
bool PlainFile(HANDLE handle, DWORD& nLinks) {
    BY_HANDLE_FILE_INFORMATION data{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &data))
        return false;
    nLinks = data.nNumberOfLinks;
    return !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

void Remove(HANDLE handle) {
    FILE_DISPOSITION_INFO gone{};
    gone.DeleteFile = TRUE;
    ::SetFileInformationByHandle(handle, FileDispositionInfo, &gone, sizeof gone);
}
} // namespace

QByteArray SaveLockPath(const QByteArray& localPath) {
    const QString final = DecodeName(FileASaveReplaces(localPath));
    const qsizetype slash = final.lastIndexOf(QLatin1Char('/'));
    const QString folder = final.left(slash + 1);
    const QString name = final.mid(slash + 1);
    QString lockName = QLatin1Char('.') + name + QStringLiteral(".lock");
    if (lockName.size() > kNameLimit) {
        qsizetype cut = kNameLimit - 1 - 1 - 8 - 5; // ".", "~", the mark, ".lock"
        if (name[cut].isLowSurrogate())
            --cut;
        lockName = QLatin1Char('.') + name.left(cut) + QLatin1Char('~') +
                   QString::fromLatin1(SaveLockNameMark(NativeName(name))) + QStringLiteral(".lock");
    }
    return NativeName(folder + lockName);
}

bool CSaveLock::Acquire(QString* whyNot, int nWaitMs) {
    Release();
    if (m_strPath.isEmpty())
        return true;
    // Only what a save replaces by a file of its own is locked; a device or pipe is written into.
    const CNativeFileInfo target = NativeFileInfo(m_strPath);
    if (target.bExists && !target.bFile)
        return true;
    m_lockPath = SaveLockPath(NativeName(m_strPath));
    const std::wstring lockPath = WidePath(m_lockPath);

    CSaveLockWait wait(nWaitMs);
    for (;;) {
        bool bWritable = true;
        HANDLE handle = OpenLock(lockPath, GENERIC_READ | GENERIC_WRITE | DELETE);
        DWORD err = handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
        if (err == ERROR_ACCESS_DENIED) {
            // Another user's lock file: locked all the same, but not written. Or one that its
            // holder removed while others still have it open: it is gone soon.
            bWritable = false;
            handle = OpenLock(lockPath, GENERIC_READ);
            if (handle == INVALID_HANDLE_VALUE) {
                if (::GetFileAttributesW(lockPath.c_str()) == INVALID_FILE_ATTRIBUTES &&
                    ::GetLastError() == ERROR_FILE_NOT_FOUND)
                    return true; // the folder takes no lock file; the save names the cause if it cannot write
                if (wait.Over())
                    return true; // no lock can be had here
                wait.Pause();
                continue;
            }
        }
        DWORD nLinks = 1;
        if (handle != INVALID_HANDLE_VALUE && !PlainFile(handle, nLinks)) {
            ::CloseHandle(handle);
            handle = INVALID_HANDLE_VALUE;
        }
        if (handle == INVALID_HANDLE_VALUE)
            return true; // no lock can be had here; the save names the cause if it cannot write either

        for (;;) {
            OVERLAPPED at{};
            at.OffsetHigh = kLockOffsetHigh;
            if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
                if (!StillThere(handle, lockPath))
                    break; // it was removed by the holder before: take the new one
                m_handle = handle;
                m_onSignal.Register(m_lockPath);
                // Only a file of its own: a hard link planted in its place must not be written through.
                if (bWritable && nLinks == 1) {
                    const QByteArray holder = HolderText();
                    OVERLAPPED start{};
                    DWORD written = 0;
                    FILE_END_OF_FILE_INFO empty{};
                    if (::SetFileInformationByHandle(handle, FileEndOfFileInfo, &empty, sizeof empty) &&
                        !::WriteFile(handle, holder.constData(), static_cast<DWORD>(holder.size()), &written,
                                     &start)) {
                        // The holder stays unnamed.
                    }
                }
                return true;
            }
            const DWORD lockErr = ::GetLastError();
            if (lockErr != ERROR_LOCK_VIOLATION && lockErr != ERROR_IO_PENDING) {
                // A file system without locks: saved as before.
                ::CloseHandle(handle);
                return true;
            }
            if (!StillThere(handle, lockPath)) {
                wait.Restart(); // a writer finished
                break;
            }
            const QByteArray holder = ReadHolder(handle);
            if (!wait.Held(holder)) {
                ::CloseHandle(handle);
                if (whyNot)
                    *whyNot = SaveLockBusyText(m_strPath, HolderName(holder), nWaitMs);
                return false;
            }
            wait.Pause();
        }
        ::CloseHandle(handle);
    }
}

void CSaveLock::Release() {
    if (!m_handle)
        return;
    // No longer for Ctrl+C to remove: once it is gone, the name may be another writer's lock.
    m_onSignal.Unregister();
    const HANDLE handle = static_cast<HANDLE>(m_handle);
    // Removed while still held, so no other writer can have taken it in between.
    if (StillThere(handle, WidePath(m_lockPath)))
        Remove(handle);
    ::CloseHandle(handle);
    m_handle = nullptr;
}
