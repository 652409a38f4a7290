/*
 * Fills in the shared list's place and this program's entry for the four-argument
 * AddToRecentDocuments; on macOS the call does nothing.
 */
#include "window/DesktopRecent.h"

#include "window/ShellRegistration.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_DECLARE_LOGGING_CATEGORY(lcRecent)

namespace Shell {
void AddToRecentDocuments(const QString& filePath) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // QDir takes an empty path as the current folder, so going on would put the list there.
    if (dataHome.isEmpty()) {
        qCInfo(lcRecent, "not added: no data folder");
        return;
    }
    AddToRecentDocuments(
        QDir(dataHome).filePath(QStringLiteral("recently-used.xbel")), filePath,
        {QStringLiteral("MarkReckon"), QStringLiteral("'markreckon %u'"), QLatin1String(kMimeType)},
        QDateTime::currentDateTimeUtc());
#else
    Q_UNUSED(filePath);
#endif
}
} // namespace Shell
