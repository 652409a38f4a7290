#include "base/Settings.h"
#include "base/SettingsStore.h"

#include "base/NativeName.h"
#include "base/ProgramInfo.h"
#include "base/Text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <algorithm>
#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcSettings, "markreckon.settings", QtWarningMsg)

namespace {
QString& TestFile() {
    static QString path;
    return path;
}
} // namespace

bool AllRegularOrMissing(const QStringList& files) {
    for (const QString& file : files) {
        const QFileInfo info(file);
        if ((info.exists() || info.isSymLink()) && !info.isFile()) {
            qCInfo(lcSettings).noquote() << "Die Einstellungsdatei" << file
                                         << "ist keine gewöhnliche Datei; es gelten die Standardwerte.";
            return false;
        }
    }
    return true;
}

namespace {
// No store at all when there is no application object or the program gave no name.
std::unique_ptr<QSettings> Open() {
    if (!QCoreApplication::instance())
        return nullptr;
    if (!TestFile().isEmpty()) {
        if (!AllRegularOrMissing({TestFile()}))
            return nullptr;
        return std::make_unique<QSettings>(TestFile(), QSettings::IniFormat);
    }
    const CProgramInfo& info = GetProgramInfo();
    if (info.strCompany.isEmpty() || info.strAppName.isEmpty())
        return nullptr;
    return OpenUserSettings(info.strCompany, info.strAppName);
}

// The text a setting holds. Anything else (a list that Qt read from "1, 2, 3", an @Rect(...), bytes)
// counts as missing, so the caller's default holds instead of an empty text.
std::optional<QString> TextValue(const QSettings& store, const QString& key) {
    const QVariant value = store.value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    qCInfo(lcSettings).noquote() << "Die Einstellung" << key << "in" << store.fileName() << "ist kein Text ("
                                 << value.metaType().name() << "); sie gilt als nicht gesetzt.";
    return std::nullopt;
}

QString Key(CWin1252View section, CWin1252View key) {
    return FromAnsi(section) + QLatin1Char('/') + FromAnsi(key);
}

// Qt rewrites and syncs the whole file for any value set, even the one it holds already.
void SetIfChanged(QSettings& store, const QString& key, const QVariant& value) {
    if (store.value(key) != value)
        store.setValue(key, value);
}
} // namespace

CWin1252String GetProfileString(CWin1252View section, CWin1252View key, CWin1252View deflt) {
    std::unique_ptr<QSettings> store = Open();
    if (!store)
        return CWin1252String(deflt);
    const std::optional<QString> text = TextValue(*store, Key(section, key));
    return text ? ToAnsi(*text) : CWin1252String(deflt);
}

void WriteProfileString(CWin1252View section, CWin1252View key, CWin1252View value) {
    if (std::unique_ptr<QSettings> store = Open())
        SetIfChanged(*store, Key(section, key), FromAnsi(value));
}

int RecentFileCount() {
    return std::max(0, GetProgramInfo().nRecentFiles);
}

QString GetProfilePath(CWin1252View section, CWin1252View key) {
    std::unique_ptr<QSettings> store = Open();
    // The file keeps a byte of a name that is no UTF-8 as U+FFFD; the folder is found again.
    return store ? FindNativeName(TextValue(*store, Key(section, key)).value_or(QString())) : QString();
}

void WriteProfilePath(CWin1252View section, CWin1252View key, const QString& path) {
    if (std::unique_ptr<QSettings> store = Open())
        SetIfChanged(*store, Key(section, key), path);
}

QStringList GetRecentFiles() {
    std::unique_ptr<QSettings> store = Open();
    if (!store)
        return {};
    const QString key = QStringLiteral("Recent File List/Files");
    const QVariant value = store->value(key);
    // A list of texts, or one text when a single name was stored.
    QStringList list;
    if (value.metaType().id() == QMetaType::QStringList) {
        list = value.toStringList();
    } else if (std::optional<QString> one = TextValue(*store, key)) {
        list << *one;
    }
    list.removeAll(QString());
    while (list.size() > RecentFileCount())
        list.removeLast();
    for (QString& file : list)
        file = FindNativeName(file); // the file keeps a byte that is no UTF-8 as U+FFFD
    return list;
}

namespace {
// before: the list as GetRecentFiles read it, so that a list that reads the same is not written again.
void StoreRecent(const QStringList& before, const QStringList& list) {
    if (list == before)
        return;
    if (std::unique_ptr<QSettings> store = Open())
        store->setValue(QStringLiteral("Recent File List/Files"), list);
}
} // namespace

void AddRecentFile(const QString& path) {
    QString full = QFileInfo(path).absoluteFilePath();
    const QStringList before = GetRecentFiles();
    QStringList list = before;
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > RecentFileCount())
        list.removeLast();
    StoreRecent(before, list);
}

void RemoveRecentFile(const QString& path) {
    const QStringList before = GetRecentFiles();
    QStringList list = before;
    list.removeAll(QFileInfo(path).absoluteFilePath());
    StoreRecent(before, list);
}

void SetSettingsFileForTests(const QString& iniPath) {
    TestFile() = iniPath;
}
