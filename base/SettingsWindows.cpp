#include "base/SettingsStore.h"

std::unique_ptr<QSettings> OpenUserSettings(const QString& company, const QString& application) {
    // Qt's native format is the registry, HKEY_CURRENT_USER\Software\COMPANY\APPLICATION. A key
    // is no file: there is no pipe or device to check as the POSIX half checks its files. Values
    // are written one by one as they are set, so the caller's "only on a change" spares the
    // registry as it spares the file elsewhere.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, company, application);
}
