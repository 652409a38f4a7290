#pragma once
#include "base/Win1252.h"

#include <QString>
#include <QStringList>
#include <string>

// Per-user settings store: QSettings(company, application) as the program named them with
// SetProgramInfo, or a file that tests set. Without a Qt application object or a name nothing is
// read or written.
CWin1252String GetProfileString(CWin1252View section, CWin1252View key, CWin1252View deflt);
void WriteProfileString(CWin1252View section, CWin1252View key, CWin1252View value);

// A path kept as it is spelled (not limited to Windows-1252); empty when there is none.
QString GetProfilePath(CWin1252View section, CWin1252View key);
void WriteProfilePath(CWin1252View section, CWin1252View key, const QString& path);

// Recent-file list, newest first, at most RecentFileCount() entries (the program's choice).
int RecentFileCount();
QStringList GetRecentFiles();
void AddRecentFile(const QString& path);
void RemoveRecentFile(const QString& path);

// Tests point the store at a temporary INI file; an empty path restores the user's store.
void SetSettingsFileForTests(const QString& iniPath);
