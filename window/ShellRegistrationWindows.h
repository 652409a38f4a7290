#pragma once
// The document type in the Windows shell: ".mrk" is "MarkReckon.Document", which opens, prints and
// prints to a given printer with this program and shows its icon. Written per user, under
// HKEY_CURRENT_USER\Software\Classes, for a copy that the installer did not register.
#include <QMap>
#include <QString>

namespace Shell {
// Every key under which all the rest lies: the user's "Software". Tests hand in a scratch key.
constexpr const char* kSoftwareKey = "Software";
// What the installer writes beside its registration: the folder it installed markreckon.exe into.
constexpr const char* kInstallMarkerKey = "Nolvex\\MarkReckon\\Install";
constexpr const char* kInstallMarkerValue = "Path";
// Set in the file type the program writes for its user, so an installed copy knows it may replace it.
constexpr const char* kPerUserValue = "X-MarkReckon-PerUser";

// Registry key (relative to the classes key) -> value name (empty: the default value) -> text.
using RegistryValues = QMap<QString, QMap<QString, QString>>;
// The registration for programPath (a Windows path, backslashes); perUser adds the marking value.
RegistryValues DocumentTypeValues(const QString& programPath, bool perUser);

struct WindowsRegistration {
    bool installed = false;      // the installer registered this very program
    bool otherInstalled = false; // ... or another copy, which keeps the document type
    bool written = false;        // keys were written or changed
    bool removed = false;        // keys an earlier build copy wrote were taken away
    bool failed = false;         // something could not be written; the program does not mention it
};

// The program a shell registration should start for programPath: markreckon.com, the console build,
// hands over to markreckon.exe beside it, which opens no console; empty when there is none.
QString ShellProgram(const QString& programPath);

// Registers the document type for programPath under HKEY_CURRENT_USER\<softwareKey>\Classes, unless
// <softwareKey>\Nolvex\MarkReckon\Install names the folder of an installed markreckon.exe. Then,
// where the classes still start another copy that the program registered for its user, the
// registration is given back to the installed program, as the installer wrote it. Writes only what
// differs and tells the shell when anything changed.
WindowsRegistration RegisterShellFileTypes(const QString& programPath, const QString& softwareKey);
} // namespace Shell
