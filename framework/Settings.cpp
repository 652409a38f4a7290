#include "framework/Settings.h"

#include "framework/Text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace {
QString& TestFile() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> Open() {
    if (!TestFile().isEmpty())
        return std::make_unique<QSettings>(TestFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Nolvex"), QStringLiteral("MarkReckon"));
}

QString Key(const std::string& section, const std::string& key) {
    return FromAnsi(section) + QLatin1Char('/') + FromAnsi(key);
}
} // namespace

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& deflt) {
    if (!QCoreApplication::instance())
        return deflt;
    QVariant value = Open()->value(Key(section, key));
    if (!value.isValid())
        return deflt;
    return ToAnsi(value.toString());
}

void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) {
    if (!QCoreApplication::instance())
        return;
    Open()->setValue(Key(section, key), FromAnsi(value));
}

QString GetProfilePath(const std::string& section, const std::string& key) {
    if (!QCoreApplication::instance())
        return {};
    return Open()->value(Key(section, key)).toString();
}

void WriteProfilePath(const std::string& section, const std::string& key, const QString& path) {
    if (QCoreApplication::instance())
        Open()->setValue(Key(section, key), path);
}

QStringList GetRecentFiles() {
    if (!QCoreApplication::instance())
        return {};
    QStringList list = Open()->value(QStringLiteral("Recent File List/Files")).toStringList();
    list.removeAll(QString());
    while (list.size() > kRecentFileCount)
        list.removeLast();
    return list;
}

namespace {
void StoreRecent(const QStringList& list) {
    if (QCoreApplication::instance())
        Open()->setValue(QStringLiteral("Recent File List/Files"), list);
}
} // namespace

void AddRecentFile(const QString& path) {
    QString full = QFileInfo(path).absoluteFilePath();
    QStringList list = GetRecentFiles();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > kRecentFileCount)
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
