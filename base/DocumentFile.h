#pragma once
// The platform halves of a document's load (DocumentPosix.cpp, DocumentWindows.cpp).
#include <QFile>
#include <QString>

// Opens the file for reading into `file`; false with the cause in German in `why`.
bool OpenDocumentFile(QFile& file, const QString& path, QString& why);
// A read that failed after the open, in German.
QString GermanReadError(const QFileDevice& file);

// Why a sheet cannot be opened, in the same words on every system; the halves find the cause.
enum class OpenFailure {
    NoFile,
    DanglingLink,
    NoFolder,
    PartIsAFile,
    NoPermission,
    DiskError,
    NoMemory,
    TooManyOpen,
    Other,
};
QString OpenFailureText(OpenFailure failure);
