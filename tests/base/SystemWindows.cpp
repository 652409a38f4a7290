/*
 * Wraps Win32 file and registry calls for callers that hold Qt strings, with each path or key
 * going through one conversion to a native wide string. Failures come back as null, zero, false or
 * an empty value, without the system error code. No state is kept between calls; the one resource
 * handed out is the handle from HoldOpen, which the caller gives back through Let.
 */
#include "SystemWindows.h"

#include <QDir>
#include <string>

#include "base/WinApiWindows.h"

namespace winsys {
namespace {
// Registry keys pass through here too, so "Software/X" reaches the API as "Software\X". Value
// names skip it and keep their slashes.
std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}
} // namespace

void* HoldOpen(const QString& path, Share share) {
    // A mode of 0 makes other opens fail while the handle lives; FILE_SHARE_DELETE also lets
    // others rename or delete the file.
    const DWORD mode = share == Share::Nothing     ? 0
                       : share == Share::ReadWrite ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                                   : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, mode, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure as -1, not null; mapping it lets Let ignore a failed open.
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

void Let(void* handle) {
    if (handle)
        ::CloseHandle(static_cast<HANDLE>(handle));
}

bool SetAttributes(const QString& path, unsigned attributes) {
    DWORD native = 0;
    if (attributes & Hidden)
        native |= FILE_ATTRIBUTE_HIDDEN;
    if (attributes & ReadOnly)
        native |= FILE_ATTRIBUTE_READONLY;
    // The call replaces the settable attributes, so 0 clears both flags; NORMAL is valid only
    // alone.
    return ::SetFileAttributesW(Wide(path).c_str(), native ? native : FILE_ATTRIBUTE_NORMAL);
}

unsigned Attributes(const QString& path) {
    const DWORD native = ::GetFileAttributesW(Wide(path).c_str());
    // A missing file thus reads like one with neither flag; Exists tells them apart.
    if (native == INVALID_FILE_ATTRIBUTES)
        return 0;
    return ((native & FILE_ATTRIBUTE_HIDDEN) ? Hidden : 0u) |
           ((native & FILE_ATTRIBUTE_READONLY) ? ReadOnly : 0u);
}

bool Exists(const QString& path) {
    return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

QString ListedName(const QString& path) {
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW(Wide(path).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(find);
    return QString::fromWCharArray(found.cFileName);
}

unsigned long ProcessId() {
    return ::GetCurrentProcessId();
}

Value ReadValue(const QString& key, const QString& name) {
    Value value;
    std::wstring buffer(4096, L'\0');
    DWORD nType = REG_NONE;
    DWORD nBytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    // RRF_NOEXPAND keeps %NAME% references as stored. A value over 8190 bytes fails and yields the
    // default Value.
    if (::RegGetValueW(HKEY_CURRENT_USER, Wide(key).c_str(), name.toStdWString().c_str(),
                       RRF_RT_ANY | RRF_NOEXPAND, &nType, buffer.data(), &nBytes) != ERROR_SUCCESS)
        return value;
    buffer.resize(nBytes / sizeof(wchar_t));
    // The byte count includes terminators: the list a, b arrives as "a\0b\0\0", is trimmed to
    // "a\0b" and becomes "a\nb" below.
    while (!buffer.empty() && buffer.back() == L'\0')
        buffer.pop_back();
    value.type = nType == REG_SZ          ? ValueType::Text
                 : nType == REG_EXPAND_SZ ? ValueType::ExpandText
                 : nType == REG_MULTI_SZ  ? ValueType::TextList
                                          : ValueType::Other;
    value.text = QString::fromStdWString(buffer);
    value.text.replace(QChar(0), QLatin1Char('\n'));
    return value;
}

bool WriteExpandText(const QString& key, const QString& name, const QString& text) {
    const std::wstring data = text.toStdWString();
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, Wide(key).c_str(), name.toStdWString().c_str(), REG_EXPAND_SZ,
                             data.c_str(),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool DeleteKeyTree(const QString& key) {
    return ::RegDeleteTreeW(HKEY_CURRENT_USER, Wide(key).c_str()) == ERROR_SUCCESS;
}

void DeleteKeyIfEmpty(const QString& key) {
    ::RegDeleteKeyW(HKEY_CURRENT_USER, Wide(key).c_str());
}
} // namespace winsys
