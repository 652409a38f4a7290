#pragma once
// Windows calls for the Windows tests, kept apart from the program's headers: <windows.h> would
// rename the program's MessageBox and friends.
#include <QMap>
#include <QString>

namespace WindowsScratch {
// Every value below HKEY_CURRENT_USER\key: subkey (relative, empty for key itself) -> name -> text.
QMap<QString, QMap<QString, QString>> ReadTree(const QString& key);
bool WriteString(const QString& key, const QString& name, const QString& text);
void DeleteTree(const QString& key);
// Deletes the key only when no key lies below it.
void DeleteIfEmpty(const QString& key);
// Sets the toggle bit of caps, num and scroll lock in this thread's keyboard state.
bool SetLocks(bool caps, bool num, bool scroll);
// The Windows call GetLastError reports, then Qt's warning as its print engine gives it.
void FailWithCode(unsigned long code, const char* warning);
// The code that stands for "access denied".
unsigned long AccessDenied();
} // namespace WindowsScratch
