/*
 * Reads, writes and deletes registry keys below HKEY_CURRENT_USER, and sets the calling thread's
 * lock-key state and last error. A tree is read depth first into one map that the recursion
 * shares, keyed by path relative to the starting key. Registry handles are opened and closed
 * within the function that needs them.
 */
#ifdef _WIN32
#include "WindowsScratch.h"

#include <QtGlobal>
#include <string>
#include <vector>

#include "base/WinApiWindows.h"

namespace WindowsScratch {
namespace {
void Read(HKEY key, const QString& path, QMap<QString, QMap<QString, QString>>& out) {
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384, type = 0, bytes = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
            break;
        // One element more than the data needs keeps the text terminated even if it was stored
        // without a null: 6 bytes give 3 + 1 elements.
        std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
        // The size query replaced the capacity with the name's length, so it has to be reset
        // before the second call.
        nameLength = 16384;
        RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                      &bytes);
        out[path][QString::fromWCharArray(name, nameLength)] =
            type == REG_SZ ? QString::fromWCharArray(data.data()) : QStringLiteral("<type %1>").arg(type);
    }
    // The starting key has the empty path and gets no entry when it holds no values.
    if (!path.isEmpty() && !out.contains(path))
        out[path]; // a key without values is a key all the same
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        const QString child = QString::fromWCharArray(name, nameLength);
        Read(sub, path.isEmpty() ? child : path + QLatin1Char('\\') + child, out);
        RegCloseKey(sub);
    }
}
} // namespace

QMap<QString, QMap<QString, QString>> ReadTree(const QString& key) {
    QMap<QString, QMap<QString, QString>> out;
    HKEY handle = nullptr;
    // A key that can't be opened gives the same empty map as one without values and subkeys.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.toStdWString().c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return out;
    Read(handle, {}, out);
    RegCloseKey(handle);
    return out;
}

bool WriteString(const QString& key, const QString& name, const QString& text) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.toStdWString().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring data = text.toStdWString(), valueName = name.toStdWString();
    // A null name addresses the key's default value. The byte count includes the terminator: "AB"
    // is stored as 6 bytes.
    const bool ok = RegSetValueExW(handle, name.isEmpty() ? nullptr : valueName.c_str(), 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(data.c_str()),
                                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

void DeleteTree(const QString& key) {
    RegDeleteTreeW(HKEY_CURRENT_USER, key.toStdWString().c_str());
}

void DeleteIfEmpty(const QString& key) {
    RegDeleteKeyW(HKEY_CURRENT_USER, key.toStdWString().c_str()); // refused while subkeys are left
}

bool SetLocks(bool caps, bool num, bool scroll) {
    BYTE state[256];
    if (!GetKeyboardState(state))
        return false;
    auto set = [&state](int key, bool on) {
        // Only bit 0, the toggle, changes; the pressed bit stays, so 0x80 switched on becomes
        // 0x81.
        state[key] = static_cast<BYTE>((state[key] & ~1) | (on ? 1 : 0));
    };
    set(VK_CAPITAL, caps);
    set(VK_NUMLOCK, num);
    set(VK_SCROLL, scroll);
    return SetKeyboardState(state) != 0;
}

void FailWithCode(unsigned long code, const char* warning) {
    // Must come directly before qErrnoWarning, which appends the text of the thread's last error.
    SetLastError(code);
    qErrnoWarning("%s", warning);
}

unsigned long AccessDenied() {
    return ERROR_ACCESS_DENIED;
}
} // namespace WindowsScratch
#endif
