#pragma once
#include "framework/Archive.h"
#include "framework/Types.h"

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

    // The frame hears here when the modified flag changed.
    std::function<void()> onModifiedChanged;

private:
    BOOL m_bModified = FALSE;
    QString m_strTitle;
    QString m_strPathName;
};
