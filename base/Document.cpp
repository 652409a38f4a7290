/*
 * Carries a document between memory and its file, while the derived class's Serialize defines the
 * bytes in both directions. A load opens the file through OpenDocumentFile and reads it straight
 * from there; a save fills a buffer first and hands it whole to COutputFile. Title, path, noted
 * file state and modified flag change only once the load or save has succeeded. The size and time
 * noted then are what IsFileChangedOnDisk later compares with the disk.
 */
#include "base/Document.h"
#include "base/DocumentFile.h"

#include "base/NativeName.h"
#include "base/OutputFile.h"
#include "base/ProgramInfo.h"
#include "base/Text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString CDocument::UntitledName() {
    return QStringLiteral("Unbenannt");
}

BOOL CDocument::OnNewDocument() {
    m_strPathName.clear();
    m_nForeignReason = 0;
    // A size of -1 means that no file is noted, so IsFileChangedOnDisk answers FALSE.
    NoteFileOnDisk(-1, QDateTime());
    SetTitle(UntitledName());
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetModifiedFlag(BOOL bModified) {
    BOOL was = m_bModified;
    // Reduced to TRUE or FALSE before the comparison: setting 2 on a flag that is already TRUE is
    // no change and calls nobody.
    m_bModified = bModified ? TRUE : FALSE;
    if (was != m_bModified && onModifiedChanged)
        onModifiedChanged();
}

void CDocument::SetTitle(const QString& title) {
    m_strTitle = title;
}

void CDocument::SetPathName(const QString& path) {
    // Made absolute, so a later change of the working directory cannot point the next save
    // elsewhere.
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
    // Any difference counts, an older time too: 1200 bytes noted and 1200 found, but with another
    // time, gives TRUE.
    return now.nSize != m_nFileSize || now.modified != m_fileModified ? TRUE : FALSE;
}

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

BOOL CDocument::OnOpenDocument(const QString& path, QString* errorText) {
    QFile file;
    auto fail = [&](const QString& why) {
        // Both values go into one arg call, which fills them in a single pass; a "%2" within the
        // path stays as it is.
        if (errorText)
            *errorText =
                QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden.\n%2").arg(ShownPath(path), why);
        return FALSE;
    };
    QString cause;
    if (!OpenDocumentFile(file, path, cause))
        return fail(cause);
    CArchive ar(&file, CArchive::load);
    // Serialize may set a new reason while it loads, so the old one is cleared first and put back
    // if the load fails. Nothing else is restored here: keeping the old contents through a failed
    // load is up to Serialize.
    const int oldReason = m_nForeignReason;
    m_nForeignReason = 0;
    Serialize(ar);
    if (ar.Failed() || file.error() != QFileDevice::NoError) {
        m_nForeignReason = oldReason;
        // The archive's reason goes first; the device's error is named only when the archive
        // itself did not fail.
        if (ar.Failed())
            return fail(QString::fromUtf8(ar.FailureText()) +
                        QStringLiteral("\nSie ist kein gültiges %1.").arg(ProgramDocumentName()));
        return fail(GermanReadError(file));
    }
    // Taken from the open file, so a change after the read shows as one.
    const CNativeFileInfo read = NativeFileInfo(file);
    NoteFileOnDisk(read.nSize, read.modified);
    SetPathName(path);
    // Comes last, so that onModifiedChanged already finds the new title and path.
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
    // Read only after the commit, so that the document's own save does not later look like another
    // writer's change.
    const CNativeFileInfo written = NativeFileInfo(path);
    NoteFileOnDisk(written.nSize, written.modified);
    // The file now holds what this program wrote, whatever it was loaded from.
    m_nForeignReason = 0;
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

QString OpenFailureText(OpenFailure failure) {
    switch (failure) {
    case OpenFailure::NoFile:
        return QStringLiteral("Die Datei existiert nicht.");
    case OpenFailure::DanglingLink:
        return QStringLiteral("Sie ist eine symbolische Verknüpfung auf eine Datei, die es nicht gibt.");
    case OpenFailure::NoFolder:
        return QStringLiteral("Der Ordner, in dem sie liegen soll, existiert nicht.");
    case OpenFailure::PartIsAFile:
        return QStringLiteral("Ein Teil des Pfades ist eine Datei, kein Ordner.");
    case OpenFailure::NoPermission:
        return QStringLiteral("Du hast keine Berechtigung, sie zu lesen.");
    case OpenFailure::DiskError:
        return QStringLiteral("Der Datenträger meldet einen Fehler beim Lesen.");
    case OpenFailure::NoMemory:
        return QStringLiteral("Es ist nicht genug Speicher vorhanden.");
    case OpenFailure::TooManyOpen:
        return QStringLiteral("Es sind zu viele Dateien zugleich geöffnet.");
    case OpenFailure::Other:
        // Leaves the switch for the general text below, which also serves a value outside the
        // list.
        break;
    }
    return QStringLiteral("Beim Öffnen ist ein Fehler des Systems aufgetreten.");
}
