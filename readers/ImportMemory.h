#pragma once
// What the import dialogs remember between runs, in the settings store: the folder each dialog
// last read a file from, and the choices of the last accepted solution import.
#include "readers/KeyReader.h"

#include <QString>
#include <optional>

// The dialogs that keep a folder of their own.
enum class FolderOf { Solutions, Answers, Comparison, Sheets };

// The folder last remembered for the dialog; empty when there is none or it is gone.
QString RememberedFolder(FolderOf which);
// Remembers the folder that holds filePath.
void RememberFolder(FolderOf which, const QString& filePath);

struct ImportChoices {
    int nFileType = 1; // 0 HTML, 1 Text
    KeyChoices key;
};
// Nothing before the first accepted import; a value the store holds out of range is the default.
[[nodiscard]] std::optional<ImportChoices> LoadImportChoices();
void SaveImportChoices(const ImportChoices& choices);
