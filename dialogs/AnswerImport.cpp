/*
 * Lets the user choose an answer file and puts the letters found in it into an edit field after a
 * confirmation. GetAnswerFileName supplies the path, ImportAnswerFile does the reading, asking and
 * writing, and both use the same remembered folder.
 */
#include "dialogs/AnswerImport.h"

#include "base/StringTable.h"
#include "base/Text.h"
#include "readers/ImportMemory.h"
#include "readers/ImportResource.h"
#include "widgets/Controls.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

QString GetAnswerFileName(QWidget* parent) {
    CFileDialog dlg(
        TRUE, QStringLiteral("txt"), QStringLiteral("*.txt"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
        LoadQString(
            IDS_ANSWER_FILTER,
            "Text-Dateien (*.txt)|*.txt|Komma-separierte Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*||"),
        parent);
    dlg.SetTitle(QStringLiteral("Antworten importieren"));
    // Opens where the last accepted import came from, as ImportAnswerFile stores the folder only
    // after Ja.
    dlg.SetInitialDir(RememberedFolder(FolderOf::Answers));
    return dlg.DoModal() == IDOK ? dlg.GetPathName() : QString();
}

void ImportAnswerFile(const QString& strPath, CEdit* pField, QWidget* owner) {
    CWin1252String cannotOpen = LoadString(IDS_CANNOT_OPEN, "Kann '%s' nicht öffnen.");
    CWin1252String errorCaption = LoadString(IDS_ERROR_CAPTION, "Fehler");
    // A read error after opening is reported like a failed open: nothing changes either way.
    std::optional<std::string> head = ReadAnswerFileHead(strPath);
    if (!head) {
        // The message is Windows-1252 text, so the path is converted before it goes into it.
        MessageBox(Sprintf(cannotOpen, {ToAnsi(strPath)}), errorCaption, MB_ICONSTOP | MB_OK, owner);
        return;
    }
    CWin1252String letters = CollectAnswerLetters(*head);
    CWin1252String question = LoadString(
        IDS_ACCEPT_QUESTION, "Es wurden %i Fragen importiert. Sollen diese jetzt übernommen werden "
                             "(die bisherigen Daten werden dabei überschrieben)?");
    CWin1252String caption = LoadString(IDS_SURE_CAPTION, "Bist du sicher?");
    // The question comes first, then the test of pField: without a field the box still appears,
    // but Ja changes nothing and the folder is not remembered. If no letters were collected the
    // count shown is 0, and Ja empties the field.
    if (MessageBox(Sprintf(question, {static_cast<int>(letters.size())}), caption, MB_ICONQUESTION | MB_YESNO,
                   owner) == IDYES &&
        pField) {
        pField->SetWindowText(letters);
        RememberFolder(FolderOf::Answers, strPath);
    }
}
