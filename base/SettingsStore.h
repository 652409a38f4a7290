#pragma once
// The platform halves of the settings store (SettingsPosix.cpp, SettingsWindows.cpp).
#include <QLoggingCategory>
#include <QSettings>
#include <QStringList>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

// The user's store of the program, or none when it cannot be read safely.
std::unique_ptr<QSettings> OpenUserSettings(const QString& company, const QString& application);

// Reading a pipe would wait for a writer for ever, a device would be read without end: a store in
// files is used only when each of its files is a regular file or not there.
bool AllRegularOrMissing(const QStringList& files);
