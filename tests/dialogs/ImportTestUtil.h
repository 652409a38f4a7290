#pragma once
// The import dialogs' tests: the fixtures, a settings store per test and the dialog driver.
#include "base/Settings.h"
#include "readers/ImportFixtures.h"
#include "support/DialogDriver.h"
#include "tests/support/Win1252Bytes.h"

#include <QSettings>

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

// The driver's fields, with the text as the program holds it (Windows-1252).
inline CEdit* Edit(CWndHost* host, int id) {
    return EditOf(*host, id);
}
inline CWin1252String Text(CWndHost* host, int id) {
    CEdit* e = Edit(host, id);
    return e ? e->GetWindowText() : CWin1252String("<no edit>"_w1252);
}
} // namespace importtest
