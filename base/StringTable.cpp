/*
 * Finds the program's texts by id through a hash index and hands them out as Windows-1252 or
 * QString. The loaders go through Find, which rebuilds the index when the program hands in another
 * table and then asks the test filter whether the id counts as missing.
 */
#include "base/StringTable.h"

#include "base/Text.h"

#include <algorithm>
#include <unordered_map>

namespace {
std::function<bool(UINT)>& Filter() {
    static std::function<bool(UINT)> filter;
    return filter;
}

const char* Find(UINT id) {
    // Indexed once per table the program handed in.
    static std::span<const StringResource> indexed;
    static std::unordered_map<UINT, const char*> table;
    const std::span<const StringResource> strings = GetProgramInfo().strings;
    // Tables are told apart by address and length; their contents are not compared.
    if (indexed.data() != strings.data() || indexed.size() != strings.size()) {
        table.clear();
        // emplace keeps the first of two entries with the same id.
        for (const StringResource& entry : strings)
            table.emplace(entry.id, entry.text);
        indexed = strings;
    }
    if (Filter() && Filter()(id))
        return nullptr;
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}
} // namespace

// out keeps its old text when the id is missing.
bool LoadString(UINT id, CWin1252String& out) {
    const char* text = Find(id);
    if (!text)
        return false;
    out = ToAnsi(QString::fromUtf8(text));
    return true;
}

CWin1252String LoadString(UINT id, const char* fallbackUtf8) {
    CWin1252String out;
    if (!LoadString(id, out))
        out = ToAnsi(QString::fromUtf8(fallbackUtf8));
    return out;
}

QString LoadQString(UINT id, const char* fallbackUtf8) {
    const char* text = Find(id);
    return QString::fromUtf8(text ? text : fallbackUtf8);
}

void SetStringTableFilter(std::function<bool(UINT id)> isHidden) {
    Filter() = std::move(isHidden);
}
