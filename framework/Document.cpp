#include "framework/Document.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString CDocument::UntitledName() {
    return QStringLiteral("Unbenannt");
}

BOOL CDocument::OnNewDocument() {
    m_strPathName.clear();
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

namespace {
QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Qt's own error strings are English; the user reads German.
QString GermanError(const QFileDevice& file, const QString& path) {
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("Der Zugriff wurde verweigert.");
    case QFileDevice::WriteError:
        return QStringLiteral("Beim Schreiben trat ein Fehler auf (ist der Datenträger voll?).");
    case QFileDevice::ReadError:
        return QStringLiteral("Beim Lesen trat ein Fehler auf.");
    case QFileDevice::ResourceError:
        return QStringLiteral("Es ist nicht genug Speicherplatz vorhanden.");
    case QFileDevice::RenameError:
        return QStringLiteral("Die neue Datei konnte nicht an ihren Platz gebracht werden.");
    default:
        break;
    }
    QFileInfo dir(QFileInfo(path).absolutePath());
    if (!dir.exists())
        return QStringLiteral("Der Ordner existiert nicht.");
    if (!dir.isWritable())
        return QStringLiteral("In diesem Ordner darf nicht geschrieben werden.");
    return QStringLiteral("Zugriff nicht möglich.");
}
} // namespace

BOOL CDocument::OnOpenDocument(const QString& path, QString* errorText) {
    QFileInfo info(path);
    QFile file(path);
    auto fail = [&](const QString& why) {
        if (errorText)
            *errorText =
                QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden.\n%2").arg(Native(path), why);
        return FALSE;
    };
    if (!info.exists())
        return fail(QStringLiteral("Die Datei existiert nicht."));
    if (info.isDir())
        return fail(QStringLiteral("Das ist ein Ordner, keine Datei."));
    // A pipe would block the open for ever, a device would be read without end.
    if (!info.isFile())
        return fail(QStringLiteral("Das ist keine gewöhnliche Datei."));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Sie kann nicht gelesen werden: ") + GermanError(file, path));
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    if (ar.Failed())
        return fail(QString::fromUtf8(ar.FailureText()) +
                    QStringLiteral("\nSie ist kein gültiges MarkReckon-Dokument."));
    if (file.error() != QFileDevice::NoError)
        return fail(GermanError(file, path));
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const QString& path, QString* errorText) {
    auto fail = [&](const QString& why) {
        if (errorText)
            *errorText = QStringLiteral("Die Datei „%1“ kann nicht gespeichert werden.\n%2\n"
                                        "Die bisherige Datei bleibt unverändert.")
                             .arg(Native(path), why);
        return FALSE;
    };
    // Serialize into memory first, so nothing touches the disk unless the data is complete.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    Serialize(ar);
    if (ar.Failed())
        return fail(QString::fromUtf8(ar.FailureText()));
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile can commit a short write on a full disk as success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(GermanError(file, path));
    if (file.write(buffer.data()) != buffer.data().size() || file.error() != QFileDevice::NoError) {
        QString why = file.error() == QFileDevice::NoError
                          ? QStringLiteral("Beim Schreiben trat ein Fehler auf (ist der Datenträger voll?).")
                          : GermanError(file, path);
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(GermanError(file, path));
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}
