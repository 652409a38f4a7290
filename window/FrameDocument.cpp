// The main frame's document lifecycle: New, Open, Save, Save As, the recent files and the
// question whether to save changes.
#include "window/MainFrame.h"

#include "base/ProgramInfo.h"
#include "base/SaveLock.h"
#include "base/Settings.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "readers/ImportMemory.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "window/DesktopRecent.h"
#include "window/ErrorBox.h"
#include "window/Resource.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The fields are separated by line breaks and counted from 0. In the text given here field 3 is
// "MarkReckon-Dokument (*.mrk)" and field 4 is ".mrk"; an index past the end gives an empty
// string.
QString TemplateField(int index) {
    return LoadQString(IDR_MAINFRAME, "MarkReckon\n\nMarkReckon\nMarkReckon-Dokument (*.mrk)\n.mrk\n"
                                      "MarkReckon.Document\nMarkReckon Document")
        .section(QLatin1Char('\n'), index, index);
}

// "MarkReckon-Dokument (*.mrk)|*.mrk|Alle Dateien (*.*)|*.*||"
QString DocumentFilter() {
    QString ext = TemplateField(4);
    return TemplateField(3) + QLatin1String("|*") + ext + QLatin1String("|Alle Dateien (*.*)|*.*||");
}

QString DefaultExt() {
    // The dialog wants the extension without its dot: ".mrk" becomes "mrk".
    return TemplateField(4).mid(1);
}

// Open and Save As start in the current sheet's folder, else in that of the last sheet opened.
QString SheetFolder(const CDocument& doc) {
    return doc.GetPathName().isEmpty() ? RememberedFolder(FolderOf::Sheets)
                                       : QFileInfo(doc.GetPathName()).absolutePath();
}
} // namespace

// Brings view, title, recent files and commands in line after the document's contents were
// exchanged. The view gets OnInitialUpdate the first time and OnUpdate from then on.
void CMainFrame::DocumentReplaced() {
    if (m_pView) {
        if (!m_bInitialUpdateDone) {
            m_bInitialUpdateDone = true;
            m_pView->OnInitialUpdate();
        } else {
            m_pView->OnUpdate();
        }
    }
    UpdateFrameTitle();
    RebuildRecentFiles();
    UpdateCommandUI();
}

// Unlike OnFileNew this does not ask about unsaved changes, so it fits only a moment when there is
// nothing to lose.
BOOL CMainFrame::OnNewDocumentAtStart() {
    if (!m_doc.OnNewDocument())
        return FALSE;
    DocumentReplaced();
    return TRUE;
}

void CMainFrame::OnFileNew() {
    if (!SaveModified())
        return;
    if (!m_doc.OnNewDocument())
        return;
    DocumentReplaced();
}

void CMainFrame::OnFileOpen() {
    CFileDialog dlg(TRUE, DefaultExt(), QString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, DocumentFilter(),
                    this);
    dlg.SetInitialDir(SheetFolder(m_doc));
    if (dlg.DoModal() != IDOK)
        return;
    // The question about unsaved changes comes in here, after the dialog, so a user who cancels
    // the dialog is never asked it.
    OpenDocumentFileForUser(dlg.GetPathName());
}

void CMainFrame::AddToDesktopRecent(const QString& path) {
    // The path is captured by value because the deferred call may run after this function has
    // returned.
    if (m_deferDesktop)
        m_deferDesktop([path] { Shell::AddToRecentDocuments(path); });
    else
        Shell::AddToRecentDocuments(path);
}

CMainFrame::OpenResult CMainFrame::OpenDocumentFile(const QString& path) {
    if (!SaveModified())
        return OpenResult::Cancelled;
    QString error;
    // On failure the document keeps what it held, modified or not.
    if (!m_doc.OnOpenDocument(path, &error)) {
        ShowError(error, this);
        return OpenResult::Failed;
    }
    // From here on the document's own path is used, not the argument, so the lists hold the name
    // the document goes by.
    AddRecentFile(m_doc.GetPathName());
    AddToDesktopRecent(m_doc.GetPathName());
    RememberFolder(FolderOf::Sheets, m_doc.GetPathName());
    DocumentReplaced();
    return OpenResult::Opened;
}

CMainFrame::OpenResult CMainFrame::OpenDocumentFileForUser(const QString& path) {
    const OpenResult result = OpenDocumentFile(path);
    // The notice appears only after a successful open of a foreign file; a failure has already
    // shown its own box.
    if (result != OpenResult::Opened || m_doc.GetForeignReason() == CMarkReckonDoc::foreignNone)
        return result;
    const QString text = m_doc.ForeignFileText() +
                         QStringLiteral("\nDu siehst, was sich daraus lesen lässt. Damit die Datei nicht "
                                        "überschrieben wird, fragt dich das erste Speichern nach einem "
                                        "neuen Namen.");
    MessageBox(ToAnsi(text), LoadString(61447, "Achtung!"), MB_OK | MB_ICONEXCLAMATION, this);
    return result;
}

void CMainFrame::OnFileMru(int index) {
    RebuildRecentFiles();
    if (index < 0 || index >= m_mruPaths.size())
        return;
    // A copy, because opening rebuilds m_mruPaths. Only a failed open drops the entry; a cancelled
    // save question leaves it in the list.
    QString path = m_mruPaths[index];
    if (OpenDocumentFileForUser(path) == OpenResult::Failed) {
        RemoveRecentFile(path);
        RebuildRecentFiles();
    }
}

BOOL CMainFrame::OnFileSave() {
    // A file of another program keeps its contents until the user names where to save.
    const bool askName = m_doc.GetForeignReason() != CMarkReckonDoc::foreignNone;
    // An empty path makes DoSave ask for a name.
    return DoSave(askName ? QString() : m_doc.GetPathName()) ? TRUE : FALSE;
}

BOOL CMainFrame::OnFileSaveAs() {
    return DoSave(QString()) ? TRUE : FALSE;
}

// An empty path means ask for one. Each pass settles the name, takes the lock and looks at the
// file once more before writing; if the file changed meanwhile, the next pass puts the question.
// The lock is local to the pass, so it is gone before that question opens. False means nothing was
// saved, by choice or by error.
bool CMainFrame::DoSave(QString path) {
    bool bOverwriteAgreed = false;
    for (;;) {
        if (!bOverwriteAgreed && !path.isEmpty() && path == m_doc.GetPathName() &&
            m_doc.IsFileChangedOnDisk()) {
            const QString question =
                QStringLiteral("Die Datei „%1“ wurde seit dem Öffnen oder dem letzten Speichern von einem "
                               "anderen Programm geändert.\nSoll sie trotzdem überschrieben werden?\n\n"
                               "Ja: überschreiben\nNein: unter einem anderen Namen speichern\n"
                               "Abbrechen: nicht speichern")
                    .arg(QDir::toNativeSeparators(path));
            switch (MessageBox(ToAnsi(question), LoadString(61447, "Achtung!"),
                               MB_YESNOCANCEL | MB_ICONQUESTION, this)) {
            case IDYES:
                // Also skips the second look under the lock, so the user is not asked twice in one
                // save.
                bOverwriteAgreed = true;
                break;
            case IDNO:
                // With the path empty, the file dialog below opens in this same pass.
                path.clear();
                break;
            default:
                return false;
            }
        }
        if (path.isEmpty()) {
            QString name = m_doc.GetPathName();
            if (name.isEmpty()) {
                name = m_doc.GetTitle().isEmpty() ? CDocument::UntitledName() : m_doc.GetTitle();
                // "Physikum" is offered as "Physikum.mrk", while a title that already has a suffix
                // stays as it is.
                if (QFileInfo(name).suffix().isEmpty())
                    name += TemplateField(4);
            } else if (m_doc.GetForeignReason() != CMarkReckonDoc::foreignNone) {
                // A text file read as a sheet becomes a sheet of its own beside it.
                const QFileInfo foreign(name);
                // "Test.2.txt" is offered as "Test.2.mrk" in the same folder, because
                // completeBaseName drops only the last suffix. A foreign file already named .mrk
                // keeps its name in the dialog.
                if (foreign.suffix().compare(DefaultExt(), Qt::CaseInsensitive) != 0)
                    name = foreign.dir().filePath(foreign.completeBaseName() + TemplateField(4));
            }
            CFileDialog dlg(FALSE, DefaultExt(), name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            DocumentFilter(), this);
            dlg.SetInitialDir(SheetFolder(m_doc));
            if (dlg.DoModal() != IDOK)
                return false;
            // The user may pick the document's own file again, which is why the check under the
            // lock compares paths anew.
            path = dlg.GetPathName();
        }
        // The command line's writers wait for this save and this save for them (base/SaveLock.h).
        CSaveLock lock(path);
        QString error;
        if (!lock.Acquire(&error)) {
            ShowError(error, this);
            return false;
        }
        // Another writer may have saved while the question or the file dialog was open.
        if (!bOverwriteAgreed && path == m_doc.GetPathName() && m_doc.IsFileChangedOnDisk())
            continue;
        if (!m_doc.OnSaveDocument(path, &error)) {
            ShowError(error, this);
            return false;
        }
        break;
    }
    AddRecentFile(m_doc.GetPathName());
    AddToDesktopRecent(m_doc.GetPathName());
    UpdateFrameTitle();
    RebuildRecentFiles();
    UpdateCommandUI();
    return true;
}

// True means the caller may discard the document's contents: nothing was modified, it was saved,
// or the user gave the changes up.
bool CMainFrame::SaveModified() {
    if (!m_doc.IsModified())
        return true;
    QString name = m_doc.GetTitle().isEmpty() ? CDocument::UntitledName() : m_doc.GetTitle();
    QString text = QStringLiteral("Sollen die Änderungen in „%1“ gespeichert werden?").arg(name);
    switch (MessageBox(ToAnsi(text), ProgramTitle(), MB_YESNOCANCEL | MB_ICONEXCLAMATION, this)) {
    case IDYES:
        // A save that was cancelled or failed counts as a refusal, so the caller stops and the
        // changes stay in the window.
        return OnFileSave() != FALSE;
    case IDNO:
        return true;
    default:
        return false;
    }
}
