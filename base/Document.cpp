#include "base/Document.h"

#include "base/NativeName.h"
#include "base/OutputFile.h"
#include "base/ProgramInfo.h"
#include "base/Text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString CDocument::UntitledName() {
    return QStringLiteral("Unbenannt");
}

BOOL CDocument::OnNewDocument() {
    m_strPathName.clear();
    m_nForeignReason = 0;
    NoteFileOnDisk(-1, QDateTime());
    SetTitle(UntitledName());
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetModifiedFlag(BOOL bModified) {
    BOOL was = m_bModified;
    m_bModified = bModified ? TRUE : FALSE;
    if (was != m_bModified && onModifiedChanged)
        onModifiedChanged();
}

void CDocument::SetTitle(const QString& title) {
    m_strTitle = title;
}

void CDocument::SetPathName(const QString& path) {
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
}

void CDocument::NoteFileOnDisk(qint64 nSize, const QDateTime& modified) {
    m_nFileSize = nSize;
    m_fileModified = modified;
}

BOOL CDocument::IsFileChangedOnDisk() const {
    if (m_strPathName.isEmpty() || m_nFileSize < 0)
        return FALSE;
    const CNativeFileInfo now = NativeFileInfo(m_strPathName);
    if (!now.bExists)
        return FALSE;
    return now.nSize != m_nFileSize || now.modified != m_fileModified ? TRUE : FALSE;
}

namespace {
// A read that failed after the open: Qt's own error strings are English, the user reads German.
QString GermanReadError(const QFileDevice& file) {
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("Du hast keine Berechtigung, sie zu lesen.");
    case QFileDevice::ResourceError:
        return QStringLiteral("Es ist nicht genug Speicher vorhanden.");
    default:
        break;
    }
    return QStringLiteral("Beim Lesen trat ein Fehler auf.");
}

#if defined(Q_OS_UNIX)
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
            return QStringLiteral("Sie ist eine symbolische Verknüpfung auf eine Datei, die es nicht gibt.");
        const qsizetype slash = local.lastIndexOf('/');
        if (slash > 0 && !IsFolder(local.left(slash)))
            return QStringLiteral("Der Ordner, in dem sie liegen soll, existiert nicht.");
        return QStringLiteral("Die Datei existiert nicht.");
    }
    case ENOTDIR: {
        QByteArray name = local;
        while (name.size() > 1 && name.endsWith('/'))
            name.chop(1);
        struct stat st {};
        if (name.size() < local.size() && ::stat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            return QStringLiteral("Hinter dem Namen steht „/“, doch „%1“ ist eine Datei, kein Ordner.")
                .arg(ShownPath(DecodeName(name)));
        return QStringLiteral("Ein Teil des Pfades ist eine Datei, kein Ordner.");
    }
    case ELOOP:
        return FileCauseText(FileCause::LinkLoop);
    case ENAMETOOLONG:
        return FileCauseText(FileCause::NameTooLong);
    case EACCES:
    case EPERM:
        return bOpening
                   ? QStringLiteral("Du hast keine Berechtigung, sie zu lesen.")
                   : QStringLiteral("Du hast keine Berechtigung, den Ordner zu öffnen, in dem sie liegt.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Fehler beim Lesen.");
    case ENOMEM:
        return QStringLiteral("Es ist nicht genug Speicher vorhanden.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Es sind zu viele Dateien zugleich geöffnet.");
    default:
        break;
    }
    return QStringLiteral("Beim Öffnen ist ein Fehler des Systems aufgetreten.");
}
#endif
} // namespace

BOOL CDocument::OnOpenDocument(const QString& path, QString* errorText) {
    QFile file;
    auto fail = [&](const QString& why) {
        if (errorText)
            *errorText =
                QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden.\n%2").arg(ShownPath(path), why);
        return FALSE;
    };
#if defined(Q_OS_UNIX)
    // The system's own answer names the cause: a missing folder, a loop of links, a name too long,
    // a folder or a file this user may not read.
    const QByteArray local = NativeName(path); // a name's own bytes, also where they are no UTF-8
    if (local.isEmpty())
        return fail(QStringLiteral("Die Datei existiert nicht."));
    struct stat st {};
    if (::stat(local.constData(), &st) != 0)
        return fail(ReadCause(local, errno, false));
    if (S_ISDIR(st.st_mode))
        return fail(QStringLiteral("Das ist ein Ordner, keine Datei."));
    // A pipe would block the open for ever, a device would be read without end.
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("Das ist keine gewöhnliche Datei."));
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(ReadCause(local, errno, true));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(GermanReadError(file));
    }
#else
    QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("Die Datei existiert nicht."));
    if (info.bDir)
        return fail(QStringLiteral("Das ist ein Ordner, keine Datei."));
    if (!info.isFile())
        return fail(QStringLiteral("Das ist keine gewöhnliche Datei."));
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(GermanReadError(file));
#endif
    CArchive ar(&file, CArchive::load);
    const int oldReason = m_nForeignReason;
    m_nForeignReason = 0;
    Serialize(ar);
    if (ar.Failed() || file.error() != QFileDevice::NoError) {
        m_nForeignReason = oldReason;
        if (ar.Failed())
            return fail(QString::fromUtf8(ar.FailureText()) +
                        QStringLiteral("\nSie ist kein gültiges %1.").arg(ProgramDocumentName()));
        return fail(GermanReadError(file));
    }
    // Taken from the open file, so a change after the read shows as one.
    const CNativeFileInfo read = NativeFileInfo(file);
    NoteFileOnDisk(read.nSize, read.modified);
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const QString& path, QString* errorText) {
    // Only a file that was there before can stay as it was.
    const bool bEarlier = NativeFileInfo(path).bExists;
    auto fail = [&](const QString& why) {
        if (errorText) {
            *errorText =
                QStringLiteral("Die Datei „%1“ kann nicht gespeichert werden.\n%2").arg(ShownPath(path), why);
            if (bEarlier)
                *errorText += QStringLiteral("\nDie bisherige Datei bleibt unverändert.");
        }
        return FALSE;
    };
    // Serialize into memory first, so nothing touches the disk unless the data is complete.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    Serialize(ar);
    if (ar.Failed())
        return fail(QString::fromUtf8(ar.FailureText()));
    // A sheet's own file is its normal save target, so there is no input to keep apart here.
    COutputFile file(path);
    if (!file.Open())
        return fail(file.ErrorText());
    const QByteArray& bytes = buffer.data();
    const bool bWritten = file.Device()->write(bytes) == bytes.size();
    // After a failed write the commit fails too, and names the cause.
    if (!file.Commit() || !bWritten)
        return fail(file.ErrorText());
    const CNativeFileInfo written = NativeFileInfo(path);
    NoteFileOnDisk(written.nSize, written.modified);
    m_nForeignReason = 0;
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}
