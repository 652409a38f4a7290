#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// The desktop's list of recently used documents, the XBEL file that GTK and KDE programs share.
namespace Shell {
struct RecentApplication {
    QString name;     // as the desktop shows it
    QString exec;     // command line, %u is the document's URI
    QString mimeType; // of the document
};

// The XBEL list xbel (empty for none) with filePath added or its entry refreshed, everything else as it
// was; nothing when xbel cannot be read as such a list.
std::optional<QByteArray> WithRecentDocument(const QByteArray& xbel, const QString& filePath,
                                             const RecentApplication& app, const QDateTime& now);
// Adds filePath to the XBEL file at xbelPath, or refreshes its entry, keeping everything else in the
// file as it was. A file that cannot be read as XBEL is left alone; the file is replaced atomically.
// False when nothing was written.
bool AddToRecentDocuments(const QString& xbelPath, const QString& filePath, const RecentApplication& app,
                          const QDateTime& now);
// The same for this program in $XDG_DATA_HOME/recently-used.xbel; on Windows the shell's list of
// recent documents (SHAddToRecentDocs).
void AddToRecentDocuments(const QString& filePath);
} // namespace Shell
