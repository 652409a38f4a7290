/*
 * Looks up program texts by id and hands them out as ANSI bytes or as a QString. Each public
 * loader goes through one lookup that asks a replaceable filter first, so a hidden id behaves just
 * like an unknown one.
 */
#include "framework/StringTable.h"

#include "framework/Text.h"

#include <algorithm>
#include <unordered_map>

namespace {
std::function<bool(UINT)>& Filter() {
    static std::function<bool(UINT)> filter;
    return filter;
}

const char* Find(UINT id) {
    // Built on the first call and kept; emplace leaves the first entry in place when an id occurs
    // twice.
    static const std::unordered_map<UINT, const char*> table = [] {
        std::unordered_map<UINT, const char*> map;
        size_t count = 0;
        const StringResource* entries = GetProgramStringTable(count);
        for (size_t i = 0; i < count; ++i)
            map.emplace(entries[i].id, entries[i].text);
        return map;
    }();
    // Asked on each call, so a newly set filter takes effect at once.
    if (Filter() && Filter()(id))
        return nullptr;
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}
} // namespace

bool LoadString(UINT id, std::string& out) {
    const char* text = Find(id);
    // On failure out keeps its former content.
    if (!text)
        return false;
    out = ToAnsi(QString::fromUtf8(text));
    return true;
}

std::string LoadString(UINT id, const char* fallbackUtf8) {
    std::string out;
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
