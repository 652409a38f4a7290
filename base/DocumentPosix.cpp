#include "base/DocumentFile.h"

#include "base/NativeName.h"
#include "base/OutputFile.h"
#include "base/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Refuse(QString& why, const QString& text) {
    why = text;
    return false;
}

bool IsFolder(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.isEmpty() ? "." : path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why the file cannot be opened, from the errno of its stat (bOpening false) or of its open, named
// as the user can act on it.
QString ReadCause(const QByteArray& local, int nErrno, bool bOpening) {
    switch (nErrno) {
    case ENOENT: {
        struct stat st {};
        if (::lstat(local.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return OpenFailureText(OpenFailure::DanglingLink);
        const qsizetype slash = local.lastIndexOf('/');
        if (slash > 0 && !IsFolder(local.left(slash)))
            return OpenFailureText(OpenFailure::NoFolder);
        return OpenFailureText(OpenFailure::NoFile);
    }
    case ENOTDIR: {
        QByteArray name = local;
        while (name.size() > 1 && name.endsWith('/'))
            name.chop(1);
        struct stat st {};
        if (name.size() < local.size() && ::stat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            return QStringLiteral("Hinter dem Namen steht „/“, doch „%1“ ist eine Datei, kein Ordner.")
                .arg(ShownPath(DecodeName(name)));
        return OpenFailureText(OpenFailure::PartIsAFile);
    }
    case ELOOP:
        return FileCauseText(FileCause::LinkLoop);
    case ENAMETOOLONG:
        return FileCauseText(FileCause::NameTooLong);
    case EACCES:
    case EPERM:
        return bOpening
                   ? OpenFailureText(OpenFailure::NoPermission)
                   : QStringLiteral("Du hast keine Berechtigung, den Ordner zu öffnen, in dem sie liegt.");
    case EIO:
        return OpenFailureText(OpenFailure::DiskError);
    case ENOMEM:
        return OpenFailureText(OpenFailure::NoMemory);
    case EMFILE:
    case ENFILE:
        return OpenFailureText(OpenFailure::TooManyOpen);
    default:
        break;
    }
    return OpenFailureText(OpenFailure::Other);
}
} // namespace

bool OpenDocumentFile(QFile& file, const QString& path, QString& why) {
    // The system's own answer names the cause: a missing folder, a loop of links, a name too long,
    // a folder or a file this user may not read.
    const QByteArray local = NativeName(path); // a name's own bytes, also where they are no UTF-8
    if (local.isEmpty())
        return Refuse(why, OpenFailureText(OpenFailure::NoFile));
    struct stat st {};
    if (::stat(local.constData(), &st) != 0)
        return Refuse(why, ReadCause(local, errno, false));
    if (S_ISDIR(st.st_mode))
        return Refuse(why, QStringLiteral("Das ist ein Ordner, keine Datei."));
    // A pipe would block the open for ever, a device would be read without end.
    if (!S_ISREG(st.st_mode))
        return Refuse(why, QStringLiteral("Das ist keine gewöhnliche Datei."));
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Refuse(why, ReadCause(local, errno, true));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refuse(why, GermanReadError(file));
    }
    return true;
}
