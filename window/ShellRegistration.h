#pragma once
#include <QString>
#include <thread>

// The document type on the Linux desktop: a MIME type for *.mrk, a desktop entry that opens and
// prints such files, and the program and document icons (ShellRegistrationPosix.cpp). Windows
// registers it in the registry instead (ShellRegistrationWindows.h); CBackgroundRegistration does
// what the platform needs.
namespace Shell {
constexpr const char* kMimeType = "application/x-markreckon-document"; // from "MarkReckon.Document"
constexpr const char* kDesktopFile = "markreckon.desktop";

// "application-x-markreckon-document", the icon name that the MIME type implies.
QString DocumentIconName();
// One argument of a desktop entry's Exec key, quoted and escaped as the Desktop Entry rules demand.
QString QuoteExecArgument(const QString& argument);
// The program's desktop entry with its Exec keys pointing at execPath.
QString DesktopEntryFor(const QString& execPath);

// The program that an Exec value starts: its first argument with the quoting undone.
QString ExecProgram(const QString& execValue);

struct Registration {
    bool mimeChanged = false;
    bool desktopChanged = false;
    bool iconsChanged = false;
    bool installed = false;      // the system folders already register this very program
    bool otherInstalled = false; // ... or another copy of it, which keeps the document type
    bool removed = false;        // per-user files of an earlier run were taken away
    bool failed = false;         // something could not be written; the program does not mention it
};

// True when one of systemDirs (normally $XDG_DATA_DIRS) holds the program's desktop entry, whose Exec
// starts execPath, and its MIME type.
bool InstalledInSystem(const QString& execPath, const QStringList& systemDirs);

// Writes the files under dataHome (normally $XDG_DATA_HOME) that are missing or differ, and then
// refreshes the desktop's caches for what changed when runCacheTools is set.
Registration RegisterShellFileTypes(const QString& execPath, const QString& dataHome, bool runCacheTools);
// True when systemDirs register some copy of the program that exists, this one or another.
bool AnyInstalledInSystem(const QStringList& systemDirs);

// Same, unless systemDirs register a copy of the program already: then nothing is written. Where it is
// this program, every per-user registration of the program under dataHome (also one of a build copy)
// is removed; where it is another one, what this copy wrote earlier is; so the system's entry is the
// one in use.
Registration RegisterShellFileTypes(const QString& execPath, const QString& dataHome,
                                    const QStringList& systemDirs, bool runCacheTools);
// Same for the running program, the user's data folder and the system's (on Windows: the user's
// registry), on a thread of its own, so that neither the file checks nor the cache tools hold up
// the window; the program waits for it before it ends.
class CBackgroundRegistration {
public:
    CBackgroundRegistration();
    ~CBackgroundRegistration();
    CBackgroundRegistration(const CBackgroundRegistration&) = delete;
    CBackgroundRegistration& operator=(const CBackgroundRegistration&) = delete;
    void Wait();

private:
    std::thread m_thread;
};
} // namespace Shell
