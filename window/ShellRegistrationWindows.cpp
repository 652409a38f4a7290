/*
 * Keeps a per-user file association in the registry in step with the program that should own it.
 * The wanted state is built as a map of keys, value names and texts, compared with what is stored,
 * and only the differences are written. An installer's marker decides the path: without one the
 * running copy registers itself, with one the installed program keeps or regains the association.
 * The helpers work under HKEY_CURRENT_USER and report failure through their results, which are
 * gathered in a WindowsRegistration. The constructor at the end runs the whole sequence on its own
 * thread.
 */
#include "window/ShellRegistrationWindows.h"
#include "window/ShellRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <optional>
#include <string>
#include <vector>

#include "base/WinApiWindows.h"

// The shell headers name a COM class "Shell", which would collide with the program's namespace.
#define Shell ShellCoClass
#include <shlobj.h>
#undef Shell

// The threshold is warning, so the info messages logged here appear only when logging rules enable
// them.
Q_LOGGING_CATEGORY(lcDesktop, "markreckon.desktop", QtWarningMsg)

namespace Shell {
namespace {
// Also serves as the ownership test: RemoveDocumentType clears the extension's default value only
// if it equals this text. Changing it would leave keys written under the former name behind.
const QString kProgId = QStringLiteral("MarkReckon.Document");
const QString kExtension = QStringLiteral(".mrk");
const QString kOpenCommand = QStringLiteral("MarkReckon.Document\\shell\\open\\command");

// Returns a temporary, so a c_str() taken from it directly is valid only until the end of that
// full expression. ReadValue keeps named copies because it uses the pointers in two calls.
std::wstring Wide(const QString& s) {
    return s.toStdWString();
}

// A value's text; nothing when it is missing, no text, or longer than any path the program writes.
std::optional<QString> ReadValue(const QString& key, const QString& name) {
    constexpr DWORD kMaxBytes = 64 * 1024;
    DWORD bytes = 0;
    const std::wstring k = Wide(key), n = Wide(name);
    const wchar_t* valueName = name.isEmpty() ? nullptr : n.c_str();
    if (RegGetValueW(HKEY_CURRENT_USER, k.c_str(), valueName, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        bytes > kMaxBytes)
        return std::nullopt;
    // The first call gave only the size. One spare character keeps the text terminated: 10 bytes
    // make 5 + 1 = 6 characters, so 12 bytes are offered to the second call. A value that has
    // outgrown this in between makes that call fail and reads as missing.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, k.c_str(), valueName, RRF_RT_REG_SZ, nullptr, buffer.data(),
                     &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return QString::fromWCharArray(buffer.data());
}

bool WriteValue(const QString& key, const QString& name, const QString& text) {
    HKEY handle = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (status == ERROR_SUCCESS) {
        const std::wstring data = Wide(text);
        // The size is in bytes and counts the terminating null: "true" is stored as (4 + 1) * 2 =
        // 10 bytes. An empty name selects the key's default value.
        status = RegSetValueExW(handle, name.isEmpty() ? nullptr : Wide(name).c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(data.c_str()),
                                static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
    if (status != ERROR_SUCCESS)
        qCInfo(lcDesktop, "cannot write %s: error %ld", qUtf8Printable(key), static_cast<long>(status));
    return status == ERROR_SUCCESS;
}

// Writes what differs; false when something could not be written.
bool WriteIfChanged(const QString& classes, const RegistryValues& values, bool& changed) {
    // A failed value does not stop the loop, so ok can end up false while changed is true. The
    // flag changed is only ever set, never cleared, so the caller must initialise it.
    bool ok = true;
    for (auto key = values.begin(); key != values.end(); ++key)
        for (auto value = key->begin(); value != key->end(); ++value) {
            const QString path = classes + QLatin1Char('\\') + key.key();
            // A missing value is an empty optional and equals no text, not even an empty one, so
            // it gets written.
            if (ReadValue(path, value.key()) == *value)
                continue;
            if (WriteValue(path, value.key(), *value))
                changed = true;
            else
                ok = false;
        }
    return ok;
}

// The program a shell command line starts: its first argument, quoted or not.
QString CommandProgram(const QString& command) {
    const QString line = command.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        // For "C:\Apps\markreckon.exe" "%1" the closing quote is at index 23, and mid(1, 22) gives
        // the bare path. Without a closing quote the result is empty, which SameFile matches with
        // nothing.
        const qsizetype end = line.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? QString() : line.mid(1, end - 1);
    }
    return line.section(QLatin1Char(' '), 0, 0);
}

bool SameFile(const QString& a, const QString& b) {
    auto key = [](const QString& path) {
        QFileInfo info(QDir::fromNativeSeparators(path));
        const QString canonical = info.canonicalFilePath();
        // The canonical path is empty for a file that does not exist, so a stale registration is
        // compared by its cleaned absolute path instead.
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return !a.isEmpty() && !b.isEmpty() && key(a).compare(key(b), Qt::CaseInsensitive) == 0;
}

// markreckon.exe in the folder the installer's marker names, when it is there.
QString InstalledProgram(const QString& softwareKey) {
    const std::optional<QString> folder =
        ReadValue(softwareKey + QLatin1Char('\\') + QLatin1String(kInstallMarkerKey),
                  QLatin1String(kInstallMarkerValue));
    if (!folder || folder->trimmed().isEmpty())
        return {};
    const QString program =
        QDir(QDir::fromNativeSeparators(folder->trimmed())).filePath(QStringLiteral("markreckon.exe"));
    // A marker left behind without its program counts as no installation, so the running copy may
    // register itself.
    return QFileInfo(program).isFile() ? QDir::toNativeSeparators(program) : QString();
}

// Takes away the file type and the extension's pointer to it; the extension's other entries stay.
bool RemoveDocumentType(const QString& classes) {
    const LSTATUS status =
        RegDeleteTreeW(HKEY_CURRENT_USER, Wide(classes + QLatin1Char('\\') + kProgId).c_str());
    // A key that is already absent counts as removed. Any other error returns before the extension
    // is touched.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        qCInfo(lcDesktop, "cannot remove the earlier file type: error %ld", static_cast<long>(status));
        return false;
    }
    const QString extension = classes + QLatin1Char('\\') + kExtension;
    // If another program has since claimed the extension, its default value differs and is left
    // alone.
    if (ReadValue(extension, {}) == kProgId) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(extension).c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                          &handle) == ERROR_SUCCESS) {
            RegDeleteValueW(handle, nullptr);
            DWORD subkeys = 0, values = 0;
            // Counted after the default value is gone. RegDeleteKeyW would take remaining values
            // with it, so the key is deleted only when it has neither values nor subkeys.
            const bool empty =
                RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                 nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                subkeys == 0 && values == 0;
            RegCloseKey(handle);
            if (empty)
                RegDeleteKeyW(HKEY_CURRENT_USER, Wide(extension).c_str());
        }
    }
    return true;
}
} // namespace

RegistryValues DocumentTypeValues(const QString& programPath, bool perUser) {
    // The quotes keep a path with spaces in one piece when the shell splits the command line.
    const QString program = QLatin1Char('"') + programPath + QLatin1Char('"');
    RegistryValues values;
    values[kExtension][{}] = kProgId;
    values[kProgId][{}] = QStringLiteral("MarkReckon Document");
    if (perUser)
        values[kProgId][QLatin1String(kPerUserValue)] = QStringLiteral("true");
    // The program's second icon is the document's.
    values[kProgId + QStringLiteral("\\DefaultIcon")][{}] = programPath + QStringLiteral(",1");
    values[kOpenCommand][{}] = program + QStringLiteral(" \"%1\"");
    values[kProgId + QStringLiteral("\\shell\\print\\command")][{}] = program + QStringLiteral(" /p \"%1\"");
    // The shell fills in the document, printer name, driver name and port, in that order.
    values[kProgId + QStringLiteral("\\shell\\printto\\command")][{}] =
        program + QStringLiteral(" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
    return values;
}

QString ShellProgram(const QString& programPath) {
    QFileInfo info(QDir::fromNativeSeparators(programPath));
    // For example, markreckon.com becomes markreckon.exe in the same folder. The isFile check
    // below then applies to the replaced name.
    if (info.suffix().compare(QLatin1String("com"), Qt::CaseInsensitive) == 0)
        info.setFile(info.dir().filePath(info.completeBaseName() + QStringLiteral(".exe")));
    return info.isFile() ? QDir::toNativeSeparators(info.absoluteFilePath()) : QString();
}

WindowsRegistration RegisterShellFileTypes(const QString& programPath, const QString& softwareKey) {
    WindowsRegistration r;
    const QString program = ShellProgram(programPath);
    if (program.isEmpty() || softwareKey.isEmpty()) {
        qCInfo(lcDesktop, "not registered: %s",
               softwareKey.isEmpty() ? "no registry key" : "no program file");
        r.failed = true;
        return r;
    }
    const QString classes = softwareKey + QStringLiteral("\\Classes");
    const QString installed = InstalledProgram(softwareKey);
    if (!installed.isEmpty()) {
        r.installed = SameFile(installed, program);
        r.otherInstalled = !r.installed;
        // The installer writes the same keys; only where a copy registered itself for its user over
        // them, and it is not the installed program that they start, is the installer's form put back.
        const std::optional<QString> opens = ReadValue(classes + QLatin1Char('\\') + kOpenCommand, {});
        const bool perUser = ReadValue(classes + QLatin1Char('\\') + kProgId, QLatin1String(kPerUserValue)) ==
                             QStringLiteral("true");
        // Without the marking value, without an open command, or with one that already starts the
        // installed program, nothing is changed.
        if (!perUser || !opens || SameFile(CommandProgram(*opens), installed))
            return r;
        // Removal has to come first: WriteIfChanged only adds or overwrites, so the per-user
        // marking value would survive it. If removal fails, the || below skips the writing.
        r.removed = RemoveDocumentType(classes);
        r.failed = !r.removed || !WriteIfChanged(classes, DocumentTypeValues(installed, false), r.written);
    } else {
        // With no installation, a registration for a different copy differs in its paths and is
        // overwritten, so the copy that ran last owns the type.
        r.failed = !WriteIfChanged(classes, DocumentTypeValues(program, true), r.written);
    }
    // A partly failed write is announced too, since some keys did change. A run that finds
    // everything in place sends no notification.
    if (r.written || r.removed)
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return r;
}

// The thread owns its copy of the path and drops the result, so a failure shows only in the log.
CBackgroundRegistration::CBackgroundRegistration() {
    // The program's path comes from the application object, read on this thread.
    m_thread = std::thread([program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath())] {
        RegisterShellFileTypes(program, QLatin1String(kSoftwareKey));
    });
}
} // namespace Shell
