#pragma once
// Paths for the wide (W) calls of Windows, shared by the Windows halves of base/. No <windows.h>
// here: the handle and error types are spelled as what they are.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// The path as the W calls take it: backslashes, and the "\\?\" form where it is longer than the
// old limit of 260 characters. A device path (\\.\…) is passed as it is.
std::wstring WidePath(const QString& path);
// The same from NativeName's bytes.
std::wstring WidePath(const QByteArray& native);
QString FromWide(const wchar_t* text, qsizetype nLength = -1);

// Which file a handle or a path is: the volume's serial number and the file's index on it.
struct CWindowsFileId {
    bool bValid = false;
    uint32_t nVolume = 0;
    uint64_t nIndex = 0;
    bool operator==(const CWindowsFileId& other) const {
        return bValid && other.bValid && nVolume == other.nVolume && nIndex == other.nIndex;
    }
};
CWindowsFileId WindowsFileIdOf(void* handle);
// Through links; bLinkItself: of a link, the link.
CWindowsFileId WindowsFileIdOf(const std::wstring& path, bool bLinkItself = false);

// Whether the attributes and reparse tag of a name are those of a symbolic link or junction (a cloud
// file's placeholder is a reparse point too, but no link).
bool IsWindowsLink(const std::wstring& path);

// An errno value for a GetLastError code, for the callers that take errno.
int ErrnoOfWindowsError(unsigned long nError);

// Whether the handle is a console (not NUL or another character device).
bool IsWindowsConsole(void* handle);
// Writes UTF-8 into a console as its letters; a letter cut at the end waits in `pending`.
bool WriteToConsole(void* handle, std::string_view bytes, std::string& pending);
