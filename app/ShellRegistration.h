#pragma once
#include <QString>
#include <thread>

// The document type on the Linux desktop: a MIME type for *.mrk, a desktop entry that opens and
// prints such files, and the program and document icons.
namespace Shell {
constexpr const char* kMimeType = "application/x-markreckon-document"; // from "MarkReckon.Document"
constexpr const char* kDesktopFile = "markreckon.desktop";

// "application-x-markreckon-document", the icon name that the MIME type implies.
QString DocumentIconName();
// One argument of a desktop entry's Exec key, quoted and escaped as the Desktop Entry rules demand.
QString QuoteExecArgument(const QString& argument);
// The program's desktop entry with its Exec keys pointing at execPath.
QString DesktopEntryFor(const QString& execPath);

struct Registration {
    bool mimeChanged = false;
    bool desktopChanged = false;
    bool iconsChanged = false;
    bool failed = false; // something could not be written; the program does not mention it
};

// Writes the files under dataHome (normally $XDG_DATA_HOME) that are missing or differ, and then
// refreshes the desktop's caches for what changed when runCacheTools is set.
Registration RegisterShellFileTypes(const QString& execPath, const QString& dataHome, bool runCacheTools);
// Same for the running program in the user's data folder, on a thread of its own, so that neither
// the file checks nor the cache tools hold up the window; the program waits for it before it ends.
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
