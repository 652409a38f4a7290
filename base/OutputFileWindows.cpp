// Saves on Windows: a temporary file beside the target, flushed to the disk, then ReplaceFileW (an
// old file keeps its attributes, owner and access list) or MoveFileExW (a new file).
//
// Of the POSIX half's checks, those about owners and groups are left out: ReplaceFileW keeps the
// old file's owner and access list, so nobody loses access. A file size limit, /proc-like folders
// and pipes without a reader do not exist here in that form.
#include "base/BufferedDevice.h"
#include "base/NativeName.h"
#include "base/NativeNameWindows.h"
#include "base/OutputFile.h"

#include "base/WinApiWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <string>

namespace {
// Not in every SDK's headers.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
} // namespace

FileCause FileCauseOfWindowsError(unsigned long nError) {
    switch (nError) {
    case ERROR_SUCCESS:
        return FileCause::None;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return FileCause::NoPermission;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: // the old file cannot be moved aside: someone holds it
        return FileCause::InUse;
    case ERROR_WRITE_PROTECT:
        return FileCause::ReadOnlyFileSystem;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileCause::NoSpace;
    case kErrorDiskQuotaExceeded:
        return FileCause::QuotaExceeded;
    case ERROR_FILE_TOO_LARGE:
        return FileCause::FileTooLarge;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
        return FileCause::MissingFolder;
    case ERROR_DIRECTORY:
        return FileCause::NotAFolder;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return FileCause::ReaderGone;
    case ERROR_CANT_RESOLVE_FILENAME:
        return FileCause::LinkLoop;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return FileCause::NameTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return FileCause::InvalidName;
    default:
        return FileCause::Other;
    }
}

void IgnoreFileSizeSignal() {
    // Windows has no such signal: a write beyond a limit fails with ERROR_FILE_TOO_LARGE.
}

namespace {
// Writes to a handle in large pieces and keeps the first failure's code. Into a console the
// bytes go as letters (WriteToConsole).
class CHandleDevice : public CBufferedDevice {
public:
    explicit CHandleDevice(HANDLE handle) : m_handle(handle), m_bConsole(IsWindowsConsole(handle)) {}
    ~CHandleDevice() override { Close(); }

    bool Sync() {
        if (Error() == 0 && !::FlushFileBuffers(m_handle))
            Keep(::GetLastError());
        return Error() == 0;
    }
    bool Close() {
        if (m_handle == INVALID_HANDLE_VALUE)
            return Error() == 0;
        if (!::CloseHandle(m_handle))
            Keep(::GetLastError());
        m_handle = INVALID_HANDLE_VALUE;
        return Error() == 0;
    }

protected:
    unsigned long WriteOut(const std::string& data) override {
        if (m_bConsole) {
            if (!WriteToConsole(m_handle, data, m_pending))
                return ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
            return 0;
        }
        size_t done = 0;
        while (done < data.size()) {
            const DWORD piece = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(m_handle, data.data() + done, piece, &written, nullptr))
                return ::GetLastError();
            if (written == 0)
                return ERROR_WRITE_FAULT;
            done += written;
        }
        return 0;
    }

private:
    HANDLE m_handle;
    bool m_bConsole;
    std::string m_pending;
};

// NUL, CON, COM1 and the like name a device in every folder, also with an extension; \\.\… names
// one (a pipe, a volume) outright.
bool IsDeviceName(const QString& path) {
    if (path.startsWith(QLatin1String("\\\\.\\")) || path.startsWith(QLatin1String("//./")))
        return true;
    QString name = QFileInfo(path).fileName();
    name = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')))
               .trimmed();
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]|CONOUT\\$)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

// ".XXXXXX" after the name; a name too long for that is shortened, never inside a pair of
// surrogates. Windows takes 255 UTF-16 units in a name.
constexpr qsizetype kNameLimit = 255;
constexpr qsizetype kTempSuffixLength = 7;
QString TempName(const QString& final) {
    const qsizetype slash = final.lastIndexOf(QLatin1Char('/'));
    const QString folder = final.left(slash + 1);
    QString name = final.mid(slash + 1);
    const qsizetype limit = kNameLimit - kTempSuffixLength;
    if (name.size() > limit) {
        qsizetype cut = limit;
        if (name[cut].isLowSurrogate())
            --cut;
        name.truncate(cut);
    }
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    name += QLatin1Char('.');
    for (qsizetype i = 1; i < kTempSuffixLength; ++i)
        name +=
            QLatin1Char(kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))]);
    return folder + name;
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ERROR_SHARING_VIOLATION when another program holds the file without letting it be moved aside.
DWORD HeldElsewhere(const std::wstring& path) {
    HANDLE handle =
        ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return ERROR_SUCCESS;
    }
    const DWORD err = ::GetLastError();
    return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION ? err : ERROR_SUCCESS;
}

// What Explorer shows of the old file (hidden, system, archive) stays with the new one. ReplaceFileW
// does so on Windows; Wine's does not, so it is done here too.
void KeepAttributes(const std::wstring& path, DWORD before) {
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    constexpr DWORD kSettable =
        kKept | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
    const DWORD now = ::GetFileAttributesW(path.c_str());
    if (before == INVALID_FILE_ATTRIBUTES || now == INVALID_FILE_ATTRIBUTES ||
        (now & kKept) == (before & kKept))
        return;
    const DWORD wanted = ((now & kSettable) & ~kKept) | (before & kKept);
    ::SetFileAttributesW(path.c_str(), wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
}

// The first folder that a path's folders are made below: "C:/", "//server/share/", "/" (the
// current drive), or nothing for a relative path.
qsizetype RootLength(const QString& path) {
    if (path.startsWith(QLatin1String("//"))) {
        const qsizetype server = path.indexOf(QLatin1Char('/'), 2);
        if (server < 0)
            return path.size();
        const qsizetype share = path.indexOf(QLatin1Char('/'), server + 1);
        return share < 0 ? path.size() : share + 1;
    }
    if (path.size() >= 2 && path[1] == QLatin1Char(':'))
        return path.size() >= 3 && path[2] == QLatin1Char('/') ? 3 : 2;
    return path.startsWith(QLatin1Char('/')) ? 1 : 0;
}
} // namespace

QByteArray FileASaveReplaces(const QByteArray& localPath) {
    // Through a link, the file it names. A link to nothing would need its reparse data read; the
    // save then puts a file in the link's place, and nothing of a file is lost.
    // With "/" between the names either way: the temporary and the lock file go beside it.
    const QString path = QDir::fromNativeSeparators(DecodeName(localPath));
    const QString canonical = NativeCanonicalPath(path);
    return NativeName(canonical.isEmpty() ? path : canonical);
}

FileCause MakeFolders(const QString& path) {
    if (path.isEmpty())
        return FileCause::MissingFolder;
    const QString whole = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // Each folder from the top, as `mkdir -p` makes them.
    for (qsizetype end = std::max<qsizetype>(RootLength(whole), 1); end <= whole.size(); ++end) {
        if (end < whole.size() && whole[end] != QLatin1Char('/'))
            continue;
        if (whole[end - 1] == QLatin1Char('/') || whole[end - 1] == QLatin1Char(':'))
            continue;
        const std::wstring part = WidePath(whole.left(end));
        if (::CreateDirectoryW(part.c_str(), nullptr))
            continue;
        const DWORD err = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(part.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            return FileCause::NotAFolder;
        }
        return FileCauseOfWindowsError(err);
    }
    return FileCause::None;
}

bool COutputFile::Open(const QString& inputPath) {
    if (m_strPath.isEmpty())
        return Fail(FileCause::MissingFolder);
    const CWindowsFileId input =
        inputPath.isEmpty() ? CWindowsFileId() : WindowsFileIdOf(WidePath(inputPath));
    auto take = [&](HANDLE handle) {
        m_pDevice = std::make_unique<CHandleDevice>(handle);
        return true;
    };

    // "-" is standard output, as for every command-line tool; written after what is already there.
    if (m_strPath == QLatin1String("-")) {
        std::fflush(stdout);
        const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
        HANDLE own = INVALID_HANDLE_VALUE;
        if (out == nullptr || out == INVALID_HANDLE_VALUE ||
            !::DuplicateHandle(::GetCurrentProcess(), out, ::GetCurrentProcess(), &own, 0, FALSE,
                               DUPLICATE_SAME_ACCESS))
            return Fail(FileCause::NoReader);
        if (input.bValid && WindowsFileIdOf(own) == input) {
            ::CloseHandle(own);
            return Fail(FileCause::SameAsInput);
        }
        return take(own);
    }

    const std::wstring path = WidePath(m_strPath);
    if (IsDeviceName(m_strPath)) {
        const bool bDevicePath =
            m_strPath.startsWith(QLatin1String("\\\\.\\")) || m_strPath.startsWith(QLatin1String("//./"));
        HANDLE device = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (device == INVALID_HANDLE_VALUE) {
            if (bDevicePath)
                return Fail(FileCauseOfWindowsError(::GetLastError()));
            // Newer systems take "nul.txt" as a file name: saved as any file.
        } else if (::GetFileType(device) != FILE_TYPE_DISK) {
            return take(device);
        } else {
            ::CloseHandle(device);
            // A whole volume (\\.\C:) is never written into.
            if (bDevicePath)
                return Fail(FileCause::NotAFile);
        }
    }

    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool bExists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!bExists) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_FILE_NOT_FOUND)
            return Fail(FileCauseOfWindowsError(err));
    }
    // Through a link the file it names is replaced, and the link stays.
    const QString final = DecodeName(FileASaveReplaces(NativeName(m_strPath)));
    const std::wstring finalWide = WidePath(final);
    if (bExists) {
        const CNativeFileInfo target = NativeFileInfo(final);
        if (input.bValid && WindowsFileIdOf(finalWide) == input)
            return Fail(FileCause::SameAsInput);
        if (target.bDir)
            return Fail(FileCause::IsFolder);
        if (target.bExists && !target.bFile)
            return Fail(FileCause::NotAFile);
        // ReplaceFileW would refuse it too, but with a cause that names no write protection.
        const DWORD finalAttributes = ::GetFileAttributesW(finalWide.c_str());
        if (finalAttributes != INVALID_FILE_ATTRIBUTES && (finalAttributes & FILE_ATTRIBUTE_READONLY))
            return Fail(FileCause::ReadOnlyFile);
    }

    // The new file gets what the folder gives every new file; ReplaceFileW then gives it the old
    // file's attributes and access list.
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD err = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        const QString temp = TempName(final);
        // Known before the file exists, so that no Ctrl+C can leave it behind.
        m_tempOnSignal.Register(NativeName(temp));
        // Shared for deleting, so that the Ctrl+C handler can remove it while it is open.
        handle = ::CreateFileW(WidePath(temp).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_temp = NativeName(temp);
            m_final = NativeName(final);
        } else if ((err = ::GetLastError()) != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) {
            m_tempOnSignal.Unregister();
            break;
        }
    }
    if (handle == INVALID_HANDLE_VALUE)
        return Fail(FileCauseOfWindowsError(err));
    return take(handle);
}

bool COutputFile::Commit() {
    auto* device = static_cast<CHandleDevice*>(m_pDevice.get());
    if (!device)
        return Fail(m_cause == FileCause::None ? FileCause::Other : m_cause);
    const bool bSave = !m_temp.isEmpty();
    bool bOk = device->Flush();
    if (bOk && bSave)
        bOk = device->Sync();
    bOk = device->Close() && bOk;
    if (!bOk)
        return Fail(FileCauseOfWindowsError(device->Error()));
    if (bSave) {
        const std::wstring temp = WidePath(m_temp), final = WidePath(m_final);
        // A file that another writer made in the meantime is replaced like an old one.
        bool bPlaced = !Exists(final) && ::MoveFileExW(temp.c_str(), final.c_str(), MOVEFILE_WRITE_THROUGH);
        DWORD err = bPlaced ? ERROR_SUCCESS : ::GetLastError();
        if (!bPlaced && Exists(final)) {
            // Asked first: a held file makes some ReplaceFileW (Wine's) leave a file of its own behind.
            if (const DWORD held = HeldElsewhere(final); held != ERROR_SUCCESS)
                return Fail(FileCauseOfWindowsError(held));
            const DWORD before = ::GetFileAttributesW(final.c_str());
            bPlaced = ::ReplaceFileW(final.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                     nullptr, nullptr);
            err = bPlaced ? ERROR_SUCCESS : ::GetLastError();
            if (bPlaced)
                KeepAttributes(final, before);
            // Then the old file is gone already and the new one complete beside it: it is put in
            // place, or kept under its temporary name, for it is the only copy.
            if (!bPlaced && err == ERROR_UNABLE_TO_MOVE_REPLACEMENT && !Exists(final)) {
                bPlaced = ::MoveFileExW(temp.c_str(), final.c_str(), MOVEFILE_WRITE_THROUGH);
                if (!bPlaced) {
                    err = ::GetLastError();
                    m_temp.clear();
                }
            }
        }
        if (!bPlaced)
            return Fail(FileCauseOfWindowsError(err));
        m_tempOnSignal.Unregister();
        m_temp.clear();
    }
    m_pDevice.reset();
    return true;
}

void COutputFile::Cancel() {
    m_pDevice.reset();
    if (!m_temp.isEmpty()) {
        ::DeleteFileW(WidePath(m_temp).c_str());
        m_temp.clear();
    }
    m_tempOnSignal.Unregister();
}
