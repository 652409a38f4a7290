#include "base/Settings.h"

#include "base/ProgramInfo.h"
#include "base/Text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <memory>

namespace {
QString& TestFile() {
    static QString path;
    return path;
}

// No store at all when there is no application object or the program gave no name.
std::unique_ptr<QSettings> Open() {
    if (!QCoreApplication::instance())
        return nullptr;
    if (!TestFile().isEmpty())
        return std::make_unique<QSettings>(TestFile(), QSettings::IniFormat);
    const CProgramInfo& info = GetProgramInfo();
    if (info.strCompany.isEmpty() || info.strAppName.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(info.strCompany, info.strAppName);
}

QString Key(CWin1252View section, CWin1252View key) {
    return FromAnsi(section) + QLatin1Char('/') + FromAnsi(key);
}
} // namespace

CWin1252String GetProfileString(CWin1252View section, CWin1252View key, CWin1252View deflt) {
    std::unique_ptr<QSettings> store = Open();
    if (!store)
        return CWin1252String(deflt);
    QVariant value = store->value(Key(section, key));
    if (!value.isValid())
        return CWin1252String(deflt);
    return ToAnsi(value.toString());
}

void WriteProfileString(CWin1252View section, CWin1252View key, CWin1252View value) {
    if (std::unique_ptr<QSettings> store = Open())
        store->setValue(Key(section, key), FromAnsi(value));
}

int RecentFileCount() {
    return std::max(0, GetProgramInfo().nRecentFiles);
}

QString GetProfilePath(CWin1252View section, CWin1252View key) {
    std::unique_ptr<QSettings> store = Open();
    return store ? store->value(Key(section, key)).toString() : QString();
}

void WriteProfilePath(CWin1252View section, CWin1252View key, const QString& path) {
    if (std::unique_ptr<QSettings> store = Open())
        store->setValue(Key(section, key), path);
}

QStringList GetRecentFiles() {
    std::unique_ptr<QSettings> store = Open();
    if (!store)
        return {};
    QStringList list = store->value(QStringLiteral("Recent File List/Files")).toStringList();
    list.removeAll(QString());
    while (list.size() > RecentFileCount())
        list.removeLast();
    return list;
}

namespace {
void StoreRecent(const QStringList& list) {
    if (std::unique_ptr<QSettings> store = Open())
        store->setValue(QStringLiteral("Recent File List/Files"), list);
}
} // namespace

void AddRecentFile(const QString& path) {
    QString full = QFileInfo(path).absoluteFilePath();
    QStringList list = GetRecentFiles();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > RecentFileCount())
        list.removeLast();
    StoreRecent(list);
}

void RemoveRecentFile(const QString& path) {
    QStringList list = GetRecentFiles();
    list.removeAll(QFileInfo(path).absoluteFilePath());
    StoreRecent(list);
}

void SetSettingsFileForTests(const QString& iniPath) {
    TestFile() = iniPath;
}
