#pragma once
#include "base/Archive.h"
#include "base/Types.h"

#include <QDateTime>
#include <QString>
#include <functional>

// Base of the program's document: modified flag, title, path, and file load and atomic save.
class CDocument {
public:
    virtual ~CDocument() = default;

    virtual BOOL OnNewDocument();
    virtual void Serialize(CArchive& ar) = 0;

    // Loads the file into the document. On failure the document keeps its contents and
    // errorText says why, in German.
    BOOL OnOpenDocument(const QString& path, QString* errorText = nullptr);
    // Saves through a temporary file renamed over the old one: a failed save leaves the old
    // file as it was and the document modified.
    BOOL OnSaveDocument(const QString& path, QString* errorText = nullptr);

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path); // also sets the title to the file name

    // Untitled name of a new document.
    static QString UntitledName();

    // Non-zero (a reason of the derived document) when the last load found that the file was not
    // written by this program; such a file is never overwritten unasked, its first save asks for
    // a name. New, a load that finds nothing of the kind and a successful save clear it.
    int GetForeignReason() const { return m_nForeignReason; }
    // Whether another writer changed the file (size or modification time) since this document
    // read or saved it; a file that is gone counts as unchanged, nothing of it can be lost.
    BOOL IsFileChangedOnDisk() const;

    // The frame hears here when the modified flag changed.
    std::function<void()> onModifiedChanged;

protected:
    // For Serialize while it loads.
    void SetForeignReason(int nReason) { m_nForeignReason = nReason; }

private:
    void NoteFileOnDisk(qint64 nSize, const QDateTime& modified);

    BOOL m_bModified = FALSE;
    int m_nForeignReason = 0;
    // The file as this document last read or wrote it; a size below 0 means none.
    qint64 m_nFileSize = -1;
    QDateTime m_fileModified;
    QString m_strTitle;
    QString m_strPathName;
};
