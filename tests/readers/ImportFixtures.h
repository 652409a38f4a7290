#pragma once
// Solution tables and files for the reader tests; pure, no widgets.
#include "readers/SearchSchemeStore.h"

#include <QString>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <string_view>

namespace importtest {
// One table cell per line, as the default scheme reads it; `marker` is the cell's opening tag.
inline std::string Cell(std::string_view marker, std::string_view content) {
    return std::string(marker) + ">" + std::string(content) + "&nbsp;</td>\n";
}
inline std::string CellA(std::string_view content) {
    return Cell(GetDefaultSearchScheme().strGroupA.Bytes(), content);
}
inline std::string CellB(std::string_view content) {
    return Cell(GetDefaultSearchScheme().strGroupB.Bytes(), content);
}

// A table of rows x columns, numbered down the columns, each question with a group A and a group B
// cell (the B key is the A key read backwards) and its number cell in front. A '_' in the key, or
// no letter left, is an empty cell.
inline std::string Table(const std::string& keyA, int rows, int columns,
                         const SearchScheme& s = GetDefaultSearchScheme()) {
    std::string keyB(keyA.rbegin(), keyA.rend());
    std::string html = "<html><body><table>\n";
    for (int r = 0; r < rows; ++r) {
        html += "<tr>\n";
        for (int c = 0; c < columns; ++c) {
            size_t q = static_cast<size_t>(c * rows + r);
            auto letter = [&](const std::string& k) {
                return q < k.size() && k[q] != '_' ? std::string(1, k[q]) : std::string();
            };
            html += "<td class=\"nr\">" + std::to_string(q + 1) + "</td>\n";
            html += Cell(s.strGroupA.Bytes(), letter(keyA)) + Cell(s.strGroupB.Bytes(), letter(keyB));
        }
        html += "</tr>\n";
    }
    return html + "</table></body></html>\n";
}

class TempFiles {
public:
    QString Write(const QString& name, std::string_view bytes) {
        QString path = m_dir.filePath(name);
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
} // namespace importtest
