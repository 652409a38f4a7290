#pragma once
// What the Windows tests of base/ ask the system directly, behind plain types: <windows.h> and the
// program's own headers do not go into one file (DWORD, WriteProfileString, LoadString, ...).
#include <QString>

namespace winsys {
// A handle of "another program" on the file: reading, with or without sharing writes and deletes.
enum class Share { Nothing, ReadWrite, ReadWriteDelete };
void* HoldOpen(const QString& path, Share share);
void Let(void* handle);

enum Attribute : unsigned { Hidden = 1, ReadOnly = 2 };
bool SetAttributes(const QString& path, unsigned attributes); // 0: normal
unsigned Attributes(const QString& path);                     // of the Attribute values
bool Exists(const QString& path);
// The name as the folder lists it.
QString ListedName(const QString& path);
unsigned long ProcessId();

// Values under HKEY_CURRENT_USER.
enum class ValueType { Missing, Text, ExpandText, TextList, Other };
struct Value {
    ValueType type = ValueType::Missing;
    QString text; // a list's entries joined by '\n'
};
Value ReadValue(const QString& key, const QString& name);
bool WriteExpandText(const QString& key, const QString& name, const QString& text);
bool DeleteKeyTree(const QString& key);
void DeleteKeyIfEmpty(const QString& key);
} // namespace winsys
