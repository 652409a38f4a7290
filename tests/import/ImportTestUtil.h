#pragma once
#include "import/SearchScheme.h"

#include <QString>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <string_view>

namespace importtest {
// One table cell per line, as the default scheme reads it.
inline std::string CellA(std::string_view content) {
    return GetDefaultSearchScheme().strGroupA + ">" + std::string(content) + "&nbsp;</td>\n";
}
inline std::string CellB(std::string_view content) {
    return GetDefaultSearchScheme().strGroupB + ">" + std::string(content) + "&nbsp;</td>\n";
}

// A table of rows x columns, numbered down the columns, each question with a group A and a group B
// cell (the B key is the A key read backwards) and its number cell in front.
inline std::string Table(const std::string& keyA, int rows, int columns) {
    std::string keyB(keyA.rbegin(), keyA.rend());
    std::string html = "<html><body><table>\n";
    for (int r = 0; r < rows; ++r) {
        html += "<tr>\n";
        for (int c = 0; c < columns; ++c) {
            size_t q = static_cast<size_t>(c * rows + r);
            html += "<td class=\"nr\">" + std::to_string(q + 1) + "</td>\n";
            html += CellA(q < keyA.size() ? std::string(1, keyA[q]) : std::string());
            html += CellB(q < keyB.size() ? std::string(1, keyB[q]) : std::string());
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

#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "framework/Settings.h"

#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

namespace importtest {
// Each test gets a settings store of its own; afterwards the store points at a scratch file,
// never at the user's.
class IsolatedSettings {
public:
    IsolatedSettings() : m_path(m_dir.filePath("settings.ini")) { SetSettingsFileForTests(m_path); }
    ~IsolatedSettings() {
        static QTemporaryDir scratch;
        SetSettingsFileForTests(scratch.filePath("after.ini"));
    }
    QStringList SchemeKeys() const {
        QSettings s(m_path, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Suchschema"));
        return s.childKeys();
    }
    const QString& Path() const { return m_path; }
    QString Value(const QString& key) const {
        return QSettings(m_path, QSettings::IniFormat).value(key).toString();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs `body` on the next dialog of type T once it is shown; a dialog the body leaves open is
// cancelled so that a failed step cannot hang the test.
template <class T> void OnNextDialog(std::function<void(T*)> body) {
    PushModalHook([body](CDialog* d) {
        T* dlg = dynamic_cast<T*>(d);
        if (!dlg) {
            ADD_FAILURE() << "a different dialog opened";
        } else {
            body(dlg);
        }
        if (d->isVisible()) {
            ADD_FAILURE() << "dialog left open";
            d->EndDialog(IDCANCEL);
        }
    });
}

inline CEdit* Edit(CWndHost* host, int id) {
    return qobject_cast<CEdit*>(host->GetDlgItem(id));
}
inline std::string Text(CWndHost* host, int id) {
    CEdit* e = Edit(host, id);
    return e ? e->GetWindowText() : std::string("<no edit>");
}
} // namespace importtest
