#pragma once
// File names as the file system spells them. On Linux a name is bytes, and Qt reads each byte that
// is no UTF-8 (a Latin-1 "ä", E4) as U+FFFD, so the name no longer reaches the file. The program
// holds such a byte in its QString as U+DC80 + (byte - 0x80), which comes back as the same byte;
// everything that touches the disk with a name the user gave goes through here. On Windows names
// are UTF-16 and pass unchanged (NativeNameWindows.cpp).
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

// The name of these bytes (argv, a folder entry), every byte kept.
QString DecodeName(const QByteArray& bytes);
// The bytes of the name, for the system's calls.
QByteArray NativeName(const QString& path);
// Arguments 1 to argc - 1 as names.
QStringList DecodeArguments(int argc, char** argv);

// A name as Qt's file dialogs give it (stray bytes as U+FFFD) found again: each part that holds U+FFFD
// becomes the one entry of its folder that Qt would show so. Unchanged where none or several do.
QString FindNativeName(const QString& shown);

// What stat and lstat say about a name.
struct CNativeFileInfo {
    bool bExists = false; // through links
    bool bSymLink = false;
    bool bDir = false;
    bool bFile = false; // a regular file
    qint64 nSize = -1;
    QDateTime modified;
};
CNativeFileInfo NativeFileInfo(const QString& path);
// Whether the name itself is a link: one look-up, for checks over many files.
bool NativeIsSymLink(const QString& path);
// The same of a file that is open.
CNativeFileInfo NativeFileInfo(const QFile& open);

// Opens the file for reading into `file`: 0, or the errno of the failure.
int OpenNativeForReading(QFile& file, const QString& path);
// Whether the user may create files in the folder.
bool NativeFolderWritable(const QString& folder);
// The absolute path with every link resolved; empty when it does not exist.
QString NativeCanonicalPath(const QString& path);
// Creates the folder and those above it; true when it is a folder afterwards.
bool NativeMakePath(const QString& folder);
