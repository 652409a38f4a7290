/*
 * Keeps the last used folders and import choices in the profile, all in one section. Folders are
 * stored per kind of file and handed back only while they still exist. The choices are written as
 * decimal numbers under six indexed keys, and loading checks each against its range, so one bad
 * entry costs only its own default.
 */
#include "readers/ImportMemory.h"

#include "base/Settings.h"
#include "base/StringTable.h"
#include "base/Text.h"

#include <QDir>
#include <QFileInfo>
#include <charconv>

namespace {
CWin1252String Section() {
    return LoadString(61540, "Zuletzt");
}

CWin1252String FolderKey(FolderOf which) {
    switch (which) {
    case FolderOf::Solutions:
        return LoadString(61541, "OrdnerLoesungen");
    case FolderOf::Answers:
        return LoadString(61542, "OrdnerAntworten");
    case FolderOf::Comparison:
        return LoadString(61543, "OrdnerVergleich");
    case FolderOf::Sheets:
        break;
    }
    return LoadString(61544, "OrdnerBoegen");
}

// The stored number when it is one within [lo, hi], else the default.
int StoredInt(CWin1252View key, int lo, int hi, int deflt) {
    const CWin1252String text = GetProfileString(Section(), key, "");
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x", " 5" and an empty entry all give the default.
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return deflt;
    return value;
}

// The position is the index that loading and saving both use, and it also sets the string number:
// "Zeilen" at 4 goes with 61549. Reordering would mix up stored values.
const char* const kChoiceKeys[] = {"Dateityp", "Gruppe", "Vorlaeufig", "Spaltenweise", "Zeilen", "Spalten"};

CWin1252String ChoiceKey(int index) {
    return LoadString(static_cast<UINT>(61545 + index), kChoiceKeys[index]);
}
} // namespace

QString RememberedFolder(FolderOf which) {
    const QString dir = GetProfilePath(Section(), FolderKey(which));
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
}

void RememberFolder(FolderOf which, const QString& filePath) {
    if (filePath.isEmpty())
        return;
    WriteProfilePath(Section(), FolderKey(which), QFileInfo(filePath).absolutePath());
}

std::optional<ImportChoices> LoadImportChoices() {
    // The first key doubles as the mark that choices were ever saved.
    if (GetProfileString(Section(), ChoiceKey(0), "").empty())
        return std::nullopt;
    ImportChoices c;
    const KeyChoices d;
    c.nFileType = StoredInt(ChoiceKey(0), 0, 1, c.nFileType);
    c.key.nGroup = StoredInt(ChoiceKey(1), 0, 1, d.nGroup);
    c.key.bPreliminary = StoredInt(ChoiceKey(2), 0, 1, d.bPreliminary);
    c.key.bColumnwise = StoredInt(ChoiceKey(3), 0, 1, d.bColumnwise);
    c.key.nTableRows = StoredInt(ChoiceKey(4), 1, 100, d.nTableRows);
    c.key.nTableColumns = StoredInt(ChoiceKey(5), 1, 100, d.nTableColumns);
    return c;
}

void SaveImportChoices(const ImportChoices& c) {
    // Same order as kChoiceKeys; flags become 0 or 1, the only values loading accepts for them.
    const int values[] = {
        c.nFileType,      c.key.nGroup,       c.key.bPreliminary ? 1 : 0, c.key.bColumnwise ? 1 : 0,
        c.key.nTableRows, c.key.nTableColumns};
    for (int i = 0; i < 6; ++i)
        WriteProfileString(Section(), ChoiceKey(i), DecimalText(values[i]));
}
