// File names on Windows are UTF-16, and the W calls take every one of them, also one with a lone
// surrogate that NTFS allows. The bytes of NativeName are UTF-8 with such a surrogate written as
// its own three bytes (as WTF-8 does), so that every name comes back unchanged.
#include "base/NativeNameWindows.h"
#include "base/NativeName.h"
#include "base/OutputFile.h"

#include "base/WinApiWindows.h"

#include <shellapi.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {
// The old limit of a path; a longer one needs the "\\?\" form.
constexpr qsizetype kShortPathLimit = 248; // what CreateDirectoryW takes without the long form

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void PutUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point of the sequence at bytes[i] and its length; a surrogate's three bytes count as
// one. 0 as length where no sequence starts.
int Sequence(const QByteArray& bytes, qsizetype i, char32_t& c) {
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    int n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2, c = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3, c = lead & 0x0F, lo = lead == 0xE0 ? 0xA0 : 0x80;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4, c = lead & 0x07, lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return 0;
    if (i + n > bytes.size() || b(i + 1) < lo || b(i + 1) > hi)
        return 0;
    for (int k = 1; k < n; ++k) {
        if (b(i + k) < 0x80 || b(i + k) > 0xBF)
            return 0;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    return n;
}

QDateTime ModifiedOf(const FILETIME& time) {
    constexpr qint64 kUnixEpoch = 116444736000000000LL; // 1970-01-01 in 100 ns since 1601
    const qint64 ticks = (static_cast<qint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return QDateTime::fromMSecsSinceEpoch((ticks - kUnixEpoch) / 10000, Qt::UTC);
}

void FillFromHandle(CNativeFileInfo& info, HANDLE handle) {
    info.bExists = true;
    // NUL, CON, a pipe: there, but no file to read or to replace.
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return;
    BY_HANDLE_FILE_INFORMATION data{};
    if (!::GetFileInformationByHandle(handle, &data))
        return;
    info.bDir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.bFile = !info.bDir;
    info.nSize = static_cast<qint64>((static_cast<quint64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    info.modified = ModifiedOf(data.ftLastWriteTime);
}

HANDLE OpenForAttributes(const std::wstring& path, DWORD nFlags = 0) {
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | nFlags, nullptr);
}

// A name that none of the wide calls takes as it is spelled: a wildcard, an empty name.
bool Unusable(const QString& path) {
    return path.isEmpty() || path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
}

// The "\\?\" prefixes that GetFinalPathNameByHandleW puts in front.
QString WithoutLongPrefix(QString path) {
    if (path.startsWith(QLatin1String("\\\\?\\UNC\\")))
        return QStringLiteral("\\\\") + path.mid(8);
    if (path.startsWith(QLatin1String("\\\\?\\")))
        return path.mid(4);
    return path;
}
} // namespace

QString FromWide(const wchar_t* text, qsizetype nLength) {
    if (nLength < 0)
        nLength = static_cast<qsizetype>(std::wcslen(text));
    return QString::fromWCharArray(text, nLength);
}

std::wstring WidePath(const QString& path) {
    QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QLatin1String("\\\\.\\")) || native.startsWith(QLatin1String("\\\\?\\")))
        return native.toStdWString();
    if (native.size() >= kShortPathLimit) {
        // The long form takes no "/", "." or "..": the path is made whole first.
        native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        native = native.startsWith(QLatin1String("\\\\")) ? QStringLiteral("\\\\?\\UNC\\") + native.mid(2)
                                                          : QStringLiteral("\\\\?\\") + native;
    }
    return native.toStdWString();
}

std::wstring WidePath(const QByteArray& native) {
    return WidePath(DecodeName(native));
}

QString DecodeName(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t c = 0;
        const int n = Sequence(bytes, i, c);
        if (n == 0) {
            // Bytes no W call could have given: no file has this name, nothing to keep.
            name += QChar::ReplacementCharacter;
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            name += QChar(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            name += QChar(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            name += QChar(static_cast<char16_t>(c));
        }
        i += n;
    }
    return name;
}

QByteArray NativeName(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        if (IsHigh(c) && i + 1 < path.size() && IsLow(path[i + 1].unicode())) {
            PutUtf8(bytes,
                    0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (path[i + 1].unicode() - 0xDC00));
            ++i;
        } else {
            PutUtf8(bytes, c); // a lone surrogate as its own three bytes
        }
    }
    return bytes;
}

QStringList DecodeArguments(int argc, char** argv) {
    // argv holds the arguments in the ANSI code page, with "?" for every other letter; the wide
    // command line holds them as typed. It is taken when it is the one argv was made of.
    QStringList args;
    int nWide = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &nWide);
    bool bSame = wide && nWide == argc;
    for (int i = 1; bSame && i < argc; ++i) {
        const int n = ::WideCharToMultiByte(CP_ACP, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string ansi(static_cast<size_t>(std::max(n, 1)), '\0');
        ::WideCharToMultiByte(CP_ACP, 0, wide[i], -1, ansi.data(), n, nullptr, nullptr);
        bSame = std::strcmp(ansi.c_str(), argv[i]) == 0;
    }
    for (int i = 1; i < argc; ++i)
        args << (bSame ? FromWide(wide[i]) : QString::fromLocal8Bit(argv[i]));
    if (wide)
        ::LocalFree(wide);
    return args;
}

QString FindNativeName(const QString& shown) {
    // Qt's dialogs give the names as the file system spells them.
    return shown;
}

bool IsWindowsLink(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(find);
    return data.dwReserved0 == IO_REPARSE_TAG_SYMLINK || data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT;
}

bool NativeIsSymLink(const QString& path) {
    return !Unusable(path) && IsWindowsLink(WidePath(path));
}

CNativeFileInfo NativeFileInfo(const QString& path) {
    CNativeFileInfo info;
    if (Unusable(path))
        return info;
    const std::wstring wide = WidePath(path);
    info.bSymLink = IsWindowsLink(wide);
    HANDLE handle = OpenForAttributes(wide);
    if (handle != INVALID_HANDLE_VALUE) {
        FillFromHandle(info, handle);
        ::CloseHandle(handle);
        return info;
    }
    // A file the system keeps to itself (pagefile.sys): its entry in the folder tells the rest.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return info;
    info.bExists = true;
    info.bDir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.bFile = !info.bDir;
    info.nSize = static_cast<qint64>((static_cast<quint64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    info.modified = ModifiedOf(data.ftLastWriteTime);
    return info;
}

CNativeFileInfo NativeFileInfo(const QFile& open) {
    CNativeFileInfo info;
    // A file opened here (OpenNativeForReading, a document's load) has a descriptor; one that Qt
    // opened by name is asked through Qt.
    if (open.handle() >= 0) {
        const intptr_t handle = ::_get_osfhandle(open.handle());
        if (handle != -1)
            FillFromHandle(info, reinterpret_cast<HANDLE>(handle));
        return info;
    }
    info.bExists = true;
    info.bFile = true;
    info.nSize = open.size();
    info.modified = open.fileTime(QFileDevice::FileModificationTime).toUTC();
    return info;
}

int ErrnoOfWindowsError(unsigned long nError) {
    switch (nError) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    default:
        return EIO;
    }
}

int OpenNativeForReading(QFile& file, const QString& path) {
    if (Unusable(path))
        return ENOENT;
    // Shared for deleting too, so that a reader never keeps another program from saving.
    HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ErrnoOfWindowsError(::GetLastError());
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return EMFILE;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        return EIO;
    }
    return 0;
}

bool NativeFolderWritable(const QString& folder) {
    // The access lists decide, and only a file that is made tells what they allow.
    if (Unusable(folder) || !NativeFileInfo(folder).bDir)
        return false;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString probe = QDir(folder).filePath(QStringLiteral(".markreckon-%1-%2.tmp")
                                                        .arg(::GetCurrentProcessId())
                                                        .arg(::GetTickCount64() + attempt));
        HANDLE handle = ::CreateFileW(
            WidePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

QString NativeCanonicalPath(const QString& path) {
    if (Unusable(path))
        return {};
    HANDLE handle = OpenForAttributes(WidePath(path));
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    ::CloseHandle(handle);
    if (n == 0 || n >= buffer.size())
        return QFileInfo(path).canonicalFilePath();
    return QDir::fromNativeSeparators(WithoutLongPrefix(FromWide(buffer.data(), n)));
}

bool NativeMakePath(const QString& folder) {
    return MakeFolders(folder) == FileCause::None && NativeFileInfo(folder).bDir;
}

CWindowsFileId WindowsFileIdOf(void* handle) {
    CWindowsFileId id;
    BY_HANDLE_FILE_INFORMATION data{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(static_cast<HANDLE>(handle), &data))
        return id;
    id.bValid = true;
    id.nVolume = data.dwVolumeSerialNumber;
    id.nIndex = (static_cast<uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    return id;
}

CWindowsFileId WindowsFileIdOf(const std::wstring& path, bool bLinkItself) {
    HANDLE handle = OpenForAttributes(path, bLinkItself ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const CWindowsFileId id = WindowsFileIdOf(handle);
    if (handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle);
    return id;
}
