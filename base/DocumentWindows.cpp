#include "base/DocumentFile.h"

#include "base/NativeName.h"
#include "base/NativeNameWindows.h"
#include "base/OutputFile.h"
#include "base/Text.h"

#include "base/WinApiWindows.h"

#include <QFileInfo>
#include <fcntl.h>
#include <io.h>

namespace {
bool Refuse(QString& why, const QString& text) {
    why = text;
    return false;
}

bool IsFolder(const QString& path) {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Why the file cannot be opened, from the GetLastError code of its open, in the words the POSIX
// half uses for the same situations.
QString ReadCause(const QString& path, DWORD nError) {
    switch (nError) {
    case ERROR_FILE_NOT_FOUND: {
        if (NativeIsSymLink(path))
            return OpenFailureText(OpenFailure::DanglingLink);
        const QString folder = QFileInfo(path).absolutePath();
        if (!IsFolder(folder))
            return OpenFailureText(OpenFailure::NoFolder);
        return OpenFailureText(OpenFailure::NoFile);
    }
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return OpenFailureText(OpenFailure::NoFolder);
    case ERROR_DIRECTORY:
        return OpenFailureText(OpenFailure::PartIsAFile);
    case ERROR_CANT_RESOLVE_FILENAME:
        return FileCauseText(FileCause::LinkLoop);
    case ERROR_FILENAME_EXCED_RANGE:
        return FileCauseText(FileCause::NameTooLong);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return QStringLiteral("Der Name enthält ein Zeichen, das das System in Dateinamen nicht erlaubt.");
    case ERROR_ACCESS_DENIED:
        return OpenFailureText(OpenFailure::NoPermission);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral(
            "Sie ist in einem anderen Programm geöffnet, das sie nicht zum Lesen freigibt.");
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_NOT_READY:
        return OpenFailureText(OpenFailure::DiskError);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return OpenFailureText(OpenFailure::NoMemory);
    case ERROR_TOO_MANY_OPEN_FILES:
        return OpenFailureText(OpenFailure::TooManyOpen);
    default:
        break;
    }
    return OpenFailureText(OpenFailure::Other);
}
} // namespace

bool OpenDocumentFile(QFile& file, const QString& path, QString& why) {
    if (path.isEmpty())
        return Refuse(why, OpenFailureText(OpenFailure::NoFile));
    // Opened also when it is a folder, to say so; shared for deleting, so that reading it never
    // keeps another program from saving it.
    HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        // A folder the user may not list still says that it is one.
        if (err == ERROR_ACCESS_DENIED && IsFolder(path))
            return Refuse(why, QStringLiteral("Das ist ein Ordner, keine Datei."));
        return Refuse(why, ReadCause(path, err));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool bDisk = ::GetFileType(handle) == FILE_TYPE_DISK;
    if (bDisk && ::GetFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::CloseHandle(handle);
        return Refuse(why, QStringLiteral("Das ist ein Ordner, keine Datei."));
    }
    // A pipe would block the read for ever, a device (CON, NUL) would be read without end.
    if (!bDisk) {
        ::CloseHandle(handle);
        return Refuse(why, QStringLiteral("Das ist keine gewöhnliche Datei."));
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return Refuse(why, OpenFailureText(OpenFailure::TooManyOpen));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        return Refuse(why, GermanReadError(file));
    }
    return true;
}
