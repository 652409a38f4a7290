/*
 * Installs the MIME type, icons and desktop entry for the current user. The contents come from the
 * compiled-in resources; the desktop entry is first rewritten to start the given executable. Files
 * that already match are left alone, and the flags of those that were written decide which cache
 * tools run. CBackgroundRegistration does this on its own thread, which is joined at the latest in
 * its destructor.
 */
#include "app/ShellRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace Shell {

// Escapes in two layers, the inner one for Exec and the outer one for desktop entry strings. For
// a$b the first gives "a\$b" with the quotes, the second doubles the backslash to "a\\$b". The
// order cannot be swapped, because a reader undoes the outer layer first.
QString QuoteExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument must be quoted, or it would vanish from the command line.
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        if (reserved.contains(c))
            quote = true;
    QString arg;
    // A percent sign starts a field code in Exec, so it is doubled whether or not the argument is
    // quoted.
    for (QChar c : argument) {
        if (c == QLatin1Char('%'))
            arg += QStringLiteral("%%");
        else if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                           c == QLatin1Char('\\')))
            arg += QLatin1Char('\\') + c;
        else
            arg += c;
    }
    if (quote)
        arg = QLatin1Char('"') + arg + QLatin1Char('"');
    // The value is a string too, whose own escapes are undone before the Exec quoting is read.
    QString value;
    for (QChar c : arg) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

namespace {
// An unreadable resource gives an empty array, which RegisterShellFileTypes treats as a failure.
QByteArray Resource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes only when the file is missing or differs; false when it could not be written.
bool WriteIfChanged(const QString& path, const QByteArray& content, bool& changed) {
    QFile existing(path);
    // An unchanged file keeps its time stamp and causes no cache refresh. The flag is set but
    // never cleared here, so several files can share one.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return false;
    changed = true;
    return true;
}

void RunQuietly(const QString& program, const QStringList& arguments) {
    // The tools are optional: one that is not installed is skipped without a report.
    QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(found, arguments);
    // Bounds the wait to 2 seconds for the start, 10 for the run and 1 after a kill, so a hanging
    // tool cannot hold the thread for good.
    if (process.waitForStarted(2000) && !process.waitForFinished(10000))
        process.kill(), process.waitForFinished(1000);
}
} // namespace

QString DocumentIconName() {
    return QString::fromLatin1(kMimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

QString DesktopEntryFor(const QString& execPath) {
    QString entry = QString::fromUtf8(Resource(QStringLiteral(":/desktop/markreckon.desktop")));
    const QString program = QuoteExecArgument(execPath);
    QStringList lines = entry.split(QLatin1Char('\n'));
    // The space in the pattern keeps longer program names from matching. The 15 characters of
    // "Exec=markreckon" are replaced and the rest stays: "Exec=markreckon %f" becomes
    // "Exec=/usr/bin/markreckon %f".
    for (QString& line : lines)
        if (line.startsWith(QLatin1String("Exec=markreckon ")))
            line = QStringLiteral("Exec=") + program + line.mid(int(sizeof("Exec=markreckon") - 1));
    return lines.join(QLatin1Char('\n'));
}

Registration RegisterShellFileTypes(const QString& execPath, const QString& dataHome, bool runCacheTools) {
    Registration r;
    if (dataHome.isEmpty() || execPath.isEmpty()) {
        r.failed = true;
        return r;
    }
    // A path with a control character cannot be written as an Exec value that every desktop reads alike.
    for (QChar c : execPath)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            r.failed = true;
            return r;
        }
    QDir home(dataHome);
    QByteArray mime = Resource(QStringLiteral(":/desktop/markreckon.xml"));
    QByteArray appIcon = Resource(QStringLiteral(":/icons/markreckon.svg"));
    QByteArray docIcon = Resource(QStringLiteral(":/icons/application-x-markreckon-document.svg"));
    QByteArray desktop = DesktopEntryFor(execPath).toUtf8();
    // Checked before the first write, so a missing resource leaves the data folder untouched.
    if (mime.isEmpty() || appIcon.isEmpty() || docIcon.isEmpty() || desktop.isEmpty()) {
        r.failed = true;
        return r;
    }
    // The &= does not short-circuit: after one failed write the remaining files are still tried.
    bool ok = true;
    ok &= WriteIfChanged(home.filePath(QStringLiteral("mime/packages/markreckon.xml")), mime, r.mimeChanged);
    ok &= WriteIfChanged(home.filePath(QStringLiteral("icons/hicolor/scalable/apps/markreckon.svg")), appIcon,
                         r.iconsChanged);
    ok &= WriteIfChanged(home.filePath(QStringLiteral("icons/hicolor/scalable/mimetypes/") +
                                       DocumentIconName() + QStringLiteral(".svg")),
                         docIcon, r.iconsChanged);
    ok &= WriteIfChanged(home.filePath(QStringLiteral("applications/") + QLatin1String(kDesktopFile)),
                         desktop, r.desktopChanged);
    r.failed = !ok;
    // Depends on what was changed, not on overall success, so a file that was written is announced
    // even if another failed.
    if (runCacheTools) {
        if (r.mimeChanged)
            RunQuietly(QStringLiteral("update-mime-database"), {home.filePath(QStringLiteral("mime"))});
        if (r.desktopChanged)
            RunQuietly(QStringLiteral("update-desktop-database"),
                       {QStringLiteral("-q"), home.filePath(QStringLiteral("applications"))});
    }
    return r;
}

// The captures are evaluated here, before the thread starts, so the application object must
// already exist. On other platforms no thread is started and Wait returns at once.
CBackgroundRegistration::CBackgroundRegistration() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The paths come from the application object, which belongs to this thread.
    m_thread =
        std::thread([execPath = QCoreApplication::applicationFilePath(),
                     dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)] {
            RegisterShellFileTypes(execPath, dataHome, true);
        });
#endif
}

// Destroying a std::thread that is still joinable would terminate the program.
CBackgroundRegistration::~CBackgroundRegistration() {
    Wait();
}

// May be called repeatedly, since a joined thread is no longer joinable.
void CBackgroundRegistration::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace Shell
