#pragma once
#include "base/Types.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// What the program asked of a file dialog.
struct FileDialogRequest {
    bool open = true;
    QString defaultExt; // without dot, may list several separated by ';'
    QString fileName;   // initial name, e.g. "*.txt"
    DWORD flags = 0;
    QString filter; // "Name|pattern|Name|pattern||"
    QWidget* parent = nullptr;
    QString initialDir; // folder to start in; empty: the platform's choice
    QString title;      // "Öffnen" or "Speichern unter" unless the caller names the task
};

// A CFileDialog-like file chooser; the real one is a Qt dialog, tests replace it.
class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const QString& defExt = {}, const QString& fileName = {},
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const QString& filter = {},
                QWidget* parent = nullptr);
    // The window title; the GTK file chooser shows none of its own.
    void SetTitle(const QString& title) { m_request.title = title; }
    int DoModal();
    // The folder the dialog starts in, when it still exists.
    void SetInitialDir(const QString& dir);
    QString GetPathName() const { return m_strPath; }
    // With OFN_ALLOWMULTISELECT: every chosen file, in the dialog's order.
    QStringList GetPathNames() const { return m_astrPaths; }
    QString GetFileExt() const; // without the dot

    // The Qt name filters of a "name|pattern|...||" filter.
    static QStringList ParseFilter(const QString& filter);

private:
    FileDialogRequest m_request;
    QString m_strPath;
    QStringList m_astrPaths;
};

// Returns the chosen path, or nothing for cancel; for OFN_ALLOWMULTISELECT the paths one a line.
using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest&)>;
void SetFileDialogHandler(FileDialogHandler handler);
