#include "base/SettingsStore.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStandardPaths>

namespace {
// The files QSettings(company, application) reads on this system, the user's first.
QStringList StoreFiles(const QString& company, const QString& application) {
#if defined(Q_OS_MACOS)
    Q_UNUSED(company);
    Q_UNUSED(application);
    return {}; // the preferences system holds no file that could block
#else
    QStringList files;
    for (const QString& dir : {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                               QLibraryInfo::path(QLibraryInfo::SettingsPath)}) {
        files << QDir(dir).filePath(company + QLatin1Char('/') + application + QStringLiteral(".conf"));
        files << QDir(dir).filePath(company + QStringLiteral(".conf"));
    }
    return files;
#endif
}
} // namespace

std::unique_ptr<QSettings> OpenUserSettings(const QString& company, const QString& application) {
    if (!AllRegularOrMissing(StoreFiles(company, application)))
        return nullptr;
    return std::make_unique<QSettings>(company, application);
}
