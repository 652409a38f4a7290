/*
 * Registers the document type for one user by writing a MIME package, two icons and a desktop
 * entry under the data folder, or withdraws them when the system folders already register a copy
 * of the program. The constructor at the end starts a thread that runs the four-argument
 * RegisterShellFileTypes, which chooses between the two. Both the system check and the removal
 * read desktop entries the same way: DesktopEntryValue fetches the raw Exec text, ExecProgram
 * undoes the quoting of QuoteExecArgument, and SamePathKey decides whether two paths mean one
 * file. Messages go to lcDesktop at info level, which its default threshold hides.
 */
#include "window/ShellRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

// The registration fails without a word to the user; this says why when asked to.
Q_LOGGING_CATEGORY(lcDesktop, "markreckon.desktop", QtWarningMsg)

namespace Shell {

// Applies two layers that ExecProgram later undoes in reverse: command line quoting first, then
// the string escapes of the file format. A path with a space just gains quotes, while a$b becomes
// "a\$b" after the first layer and "a\\$b" after the second. An empty argument becomes a pair of
// quotes, so it still counts as an argument.
QString QuoteExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        if (reserved.contains(c))
            quote = true;
    QString arg;
    // A percent sign starts a field code such as %f in an Exec value, so it is doubled whether or
    // not the argument gets quotes.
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
    // Backslashes added by the quoting are doubled here as well, so one backslash in the path ends
    // up as four in the file.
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
// A resource that cannot be opened gives an empty array, which RegisterShellFileTypes takes as a
// reason to write nothing.
QByteArray Resource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes only when the file is missing or differs; false when it could not be written.
bool WriteIfChanged(const QString& path, const QByteArray& content, bool& changed) {
    // Equal content returns early with changed untouched, so a repeated start rewrites no file and
    // runs no cache tool. The flag is only ever set, not cleared, which lets both icons share one.
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCInfo(lcDesktop, "cannot create the folder %s", qUtf8Printable(QFileInfo(path).absolutePath()));
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a desktop reading
    // the folder never meets a half-written file, and a failed write leaves the old one standing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        qCInfo(lcDesktop, "cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return false;
    }
    changed = true;
    return true;
}

// Blocks the calling thread while the tool runs, waiting up to 2 s for its start and 10 s for its
// end. A failure is only logged, since the registered files are already in place or gone by then.
void RunQuietly(const QString& program, const QStringList& arguments) {
    QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        qCInfo(lcDesktop, "%s is not on the PATH; its cache is not refreshed", qUtf8Printable(program));
        return;
    }
    QProcess process;
    // With the channels merged, the readAll in the failure message below also holds what the tool
    // wrote to its error output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(found, arguments);
    if (!process.waitForStarted(2000)) {
        qCInfo(lcDesktop, "cannot start %s: %s", qUtf8Printable(found),
               qUtf8Printable(process.errorString()));
    } else if (!process.waitForFinished(10000)) {
        qCInfo(lcDesktop, "%s did not end within 10 s and is stopped", qUtf8Printable(found));
        process.kill(), process.waitForFinished(1000);
    } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCInfo(lcDesktop, "%s failed (exit code %d): %s", qUtf8Printable(found), process.exitCode(),
               process.readAll().trimmed().constData());
    }
}
// A desktop entry or MIME package is a few kilobytes; anything far larger is not one of ours.
QByteArray ReadSmall(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 1 MiB (1 << 20 bytes); a longer file is cut there, not refused.
    return file.read(1 << 20);
}

// The value of key in the [Desktop Entry] group, escapes still in it.
QString DesktopEntryValue(const QByteArray& content, const QString& key) {
    // The group matters because action groups of a desktop entry have Exec keys of their own. The
    // first match in the main group wins.
    bool inGroup = false;
    for (const QString& raw : QString::fromUtf8(content).split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Splitting at the first equals sign keeps later ones in the value, and eq > 0 passes over
        // lines without a key. A commented line does not match either, as its key starts with the
        // hash sign.
        int eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// The canonical path resolves symbolic links, so a link in a bin folder and the program it points
// to give the same key. It is empty for a file that does not exist, and then the cleaned absolute
// path stands in.
QString SamePathKey(const QString& path) {
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The program an Exec value starts, found the way the desktop finds it.
QString ResolvedProgram(const QByteArray& desktopEntry) {
    QString program = ExecProgram(DesktopEntryValue(desktopEntry, QStringLiteral("Exec")));
    if (program.isEmpty())
        return {};
    // A bare name is looked up on the PATH. A relative path with a slash has no defined starting
    // folder, so it yields an empty string, which callers treat as no program.
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    return QDir::isAbsolutePath(program) ? program : QString();
}

// Set in every entry the program writes for its user.
constexpr const char* kPerUserKey = "X-MarkReckon-PerUser";

// The order is fixed: RegisterShellFileTypes writes the program icon to index 0 and the document
// icon to index 1.
const QStringList& IconFiles() {
    static const QStringList files = {QStringLiteral("icons/hicolor/scalable/apps/markreckon.svg"),
                                      QStringLiteral("icons/hicolor/scalable/mimetypes/") +
                                          DocumentIconName() + QStringLiteral(".svg")};
    return files;
}

// A plain text search; the closing quote keeps a longer type name that merely begins like ours
// from matching. Empty content, as from an absent file, gives false.
bool DefinesOurType(const QByteArray& mimePackage) {
    return mimePackage.contains(QByteArray("type=\"") + kMimeType + '"');
}

// Removes the folder and its empty parents, up to but not including stop.
void RemoveEmptyFolders(QString folder, const QString& stop) {
    // The slash added to end keeps a sibling such as share2 from passing as a folder inside share,
    // and also excludes end itself. rmdir refuses a folder that still has content, which ends the
    // climb.
    const QString end = QDir::cleanPath(stop);
    for (folder = QDir::cleanPath(folder); folder.startsWith(end + QLatin1Char('/'));
         folder = QFileInfo(folder).path())
        if (!QDir().rmdir(folder))
            return;
}

// Without any package left, every file of the per-user MIME database is generated from nothing.
void RemoveEmptyMimeDatabase(const QString& mimeDir, const QString& dataHome) {
    // A package of another program keeps the whole database, because the generated files then
    // still describe its types.
    QDir mime(mimeDir);
    if (!QDir(mime.filePath(QStringLiteral("packages"))).isEmpty())
        return;
    for (const char* generated :
         {"aliases", "generic-icons", "globs", "globs2", "icons", "magic", "mime.cache", "subclasses",
          "treemagic", "types", "version", "XMLnamespaces"})
        QFile::remove(mime.filePath(QLatin1String(generated)));
    // Only the generated XML files are deleted from the media folders; rmdir then fails on a
    // folder that holds anything else, so foreign files stay. The packages folder is known to be
    // empty here and just needs the rmdir.
    for (const QString& media : mime.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir sub(mime.filePath(media));
        if (media != QLatin1String("packages"))
            for (const QString& xml : sub.entryList({QStringLiteral("*.xml")}, QDir::Files))
                sub.remove(xml);
        mime.rmdir(media);
    }
    RemoveEmptyFolders(mimeDir, dataHome);
}

// One desktop entry at any depth keeps the cache and the folder, since mimeinfo.cache may list it.
void RemoveEmptyDesktopDatabase(const QString& applicationsDir, const QString& dataHome) {
    QDirIterator it(applicationsDir, {QStringLiteral("*.desktop")}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (it.hasNext())
        return;
    QFile::remove(QDir(applicationsDir).filePath(QStringLiteral("mimeinfo.cache")));
    RemoveEmptyFolders(applicationsDir, dataHome);
}

// Takes away what an earlier per-user registration of this program left under dataHome, unless the
// per-user entry is not one this program wrote or, without anyCopy, belongs to another copy that
// still exists.
bool RemoveEarlierRegistration(const QString& execPath, const QString& dataHome, bool anyCopy,
                               bool runCacheTools) {
    QDir home(dataHome);
    const QString applications = home.filePath(QStringLiteral("applications"));
    const QString desktopPath = QDir(applications).filePath(QLatin1String(kDesktopFile));
    bool desktopRemoved = false;
    // The desktop entry decides for all the files: if it must stay or cannot be removed, the
    // function returns before it touches the MIME package or icons. Without an entry there is no
    // owner to respect, and leftovers are still cleared.
    if (QFileInfo::exists(desktopPath)) {
        QByteArray entry = ReadSmall(desktopPath);
        QString program = ExecProgram(DesktopEntryValue(entry, QStringLiteral("Exec")));
        // Ours: marked, or exactly what the program wrote before it marked its entries.
        QString unmarked =
            DesktopEntryFor(program).remove(QLatin1String(kPerUserKey) + QStringLiteral("=true\n"));
        const bool ours = DesktopEntryValue(entry, QLatin1String(kPerUserKey)) == QLatin1String("true") ||
                          entry == unmarked.toUtf8();
        QString resolved = ResolvedProgram(entry);
        const bool same = !resolved.isEmpty() && SamePathKey(resolved) == SamePathKey(execPath);
        // An entry whose program cannot be resolved or run counts as abandoned, so any copy may
        // clear it.
        const bool gone = resolved.isEmpty() || !QFileInfo(resolved).isExecutable();
        // For example, a marked entry that starts a working build copy elsewhere stays when
        // anyCopy is false, but goes when it is true. An entry that is not ours stays in both
        // cases.
        if (!ours || !(anyCopy || same || gone))
            return false;
        QFile desktopFile(desktopPath);
        desktopRemoved = desktopFile.remove();
        if (!desktopRemoved) {
            qCInfo(lcDesktop, "cannot remove the earlier entry %s: %s", qUtf8Printable(desktopPath),
                   qUtf8Printable(desktopFile.errorString()));
            return false;
        }
    }
    const QString mimeDir = home.filePath(QStringLiteral("mime"));
    const QString mimePath = QDir(mimeDir).filePath(QStringLiteral("packages/markreckon.xml"));
    // The content is checked before the deletion, so a package of the same name that does not
    // define this type is kept.
    const bool mimeRemoved = DefinesOurType(ReadSmall(mimePath)) && QFile::remove(mimePath);
    bool iconsRemoved = false;
    for (const QString& icon : IconFiles())
        if (QFile::remove(home.filePath(icon))) {
            iconsRemoved = true;
            RemoveEmptyFolders(QFileInfo(home.filePath(icon)).path(), dataHome);
        }
    // With other packages left, the tool must rebuild the database without our type. With none
    // left, the generated files are deleted instead and no tool is needed.
    if (mimeRemoved) {
        if (runCacheTools && !QDir(QDir(mimeDir).filePath(QStringLiteral("packages"))).isEmpty())
            RunQuietly(QStringLiteral("update-mime-database"), {mimeDir});
        RemoveEmptyMimeDatabase(mimeDir, dataHome);
    }
    if (desktopRemoved) {
        // This may delete the applications folder itself, hence the check for its existence before
        // the tool runs.
        RemoveEmptyDesktopDatabase(applications, dataHome);
        if (runCacheTools && QFileInfo::exists(applications))
            RunQuietly(QStringLiteral("update-desktop-database"), {QStringLiteral("-q"), applications});
    }
    return desktopRemoved || mimeRemoved || iconsRemoved;
}

// Falls back to the two standard folders when the variable is unset, empty or holds nothing but
// colons.
QStringList SystemDataDirs() {
    QStringList dirs;
    for (const QString& dir :
         qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << dir;
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return dirs;
}
} // namespace

// Reverses QuoteExecArgument and stops after the first argument, so "/opt/a b/x" %f gives /opt/a
// b/x.
QString ExecProgram(const QString& execValue) {
    // First the string escapes of the value, then the quoting of the command line.
    QString line;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        QChar c = execValue[i];
        if (c == QLatin1Char('\\') && i + 1 < execValue.size()) {
            QChar n = execValue[++i];
            static const QString from = QStringLiteral("sntr\\");
            static const QString to = QStringLiteral(" \n\t\r\\");
            // An unknown escape keeps its backslash for the quoting pass below. A doubled
            // backslash shrinks to one here, so "a\\$b" becomes "a\$b", and the next pass makes it
            // a$b.
            qsizetype k = from.indexOf(n);
            if (k < 0)
                line += QLatin1Char('\\');
            line += k < 0 ? n : to[k];
        } else {
            line += c;
        }
    }
    qsizetype i = 0;
    while (i < line.size() && line[i] == QLatin1Char(' '))
        ++i;
    QString program;
    if (i < line.size() && line[i] == QLatin1Char('"')) {
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            QChar c = line[i];
            if (c == QLatin1Char('"')) {
                closed = true;
                break;
            }
            if (c == QLatin1Char('\\') && i + 1 < line.size())
                c = line[++i];
            program += c;
        }
        // A quote that never closes makes the value unusable, and the empty result means no
        // program.
        if (!closed)
            return {};
    } else {
        for (; i < line.size() && line[i] != QLatin1Char(' '); ++i)
            program += line[i];
    }
    // Percent signs were doubled before everything else, so they are halved last.
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

namespace {
// The programs that the system folders' entries of the document type start, when one of them also
// holds the MIME type; none without it.
QStringList SystemPrograms(const QStringList& systemDirs) {
    // The desktop entry and the MIME package may sit in different folders of the list, so both are
    // gathered over the whole loop and judged at the end.
    QStringList programs;
    bool mime = false;
    for (const QString& dir : systemDirs) {
        // Relative entries are skipped, as the XDG base directory rules ask; they would depend on
        // the current folder.
        if (!QDir::isAbsolutePath(dir))
            continue;
        QDir data(dir);
        QByteArray desktop =
            ReadSmall(data.filePath(QStringLiteral("applications/") + QLatin1String(kDesktopFile)));
        QString program = desktop.isEmpty() ? QString() : ResolvedProgram(desktop);
        if (!program.isEmpty() && DesktopEntryValue(desktop, QStringLiteral("MimeType"))
                                      .split(QLatin1Char(';'))
                                      .contains(QLatin1String(kMimeType)))
            programs << program;
        if (DefinesOurType(ReadSmall(data.filePath(QStringLiteral("mime/packages/markreckon.xml")))))
            mime = true;
    }
    return mime ? programs : QStringList();
}
} // namespace

bool InstalledInSystem(const QString& execPath, const QStringList& systemDirs) {
    if (execPath.isEmpty())
        return false;
    // Both sides go through SamePathKey, so an entry that starts the program by a bare name or
    // through a link is recognised too.
    const QString self = SamePathKey(execPath);
    for (const QString& program : SystemPrograms(systemDirs))
        if (SamePathKey(program) == self)
            return true;
    return false;
}

// The executable test keeps an entry left behind by a deleted program from blocking the per-user
// registration.
bool AnyInstalledInSystem(const QStringList& systemDirs) {
    for (const QString& program : SystemPrograms(systemDirs))
        if (QFileInfo(program).isExecutable())
            return true;
    return false;
}

QString DocumentIconName() {
    return QString::fromLatin1(kMimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

QString DesktopEntryFor(const QString& execPath) {
    QString entry = QString::fromUtf8(Resource(QStringLiteral(":/desktop/markreckon.desktop")));
    const QString program = QuoteExecArgument(execPath);
    // The prefix match includes the space after the name, but only the 15 characters before it are
    // cut, so the space and arguments survive: "Exec=markreckon %f" becomes "Exec=/opt/x %f" for
    // /opt/x. Each Exec line of that form is rewritten, whatever its group.
    QStringList lines = entry.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.startsWith(QLatin1String("Exec=markreckon ")))
            line = QStringLiteral("Exec=") + program + line.mid(int(sizeof("Exec=markreckon") - 1));
    // Marks the entry as written by the program, so an installed copy knows it may take it away.
    qsizetype group = lines.indexOf(QStringLiteral("[Desktop Entry]"));
    // When the resource is absent the text is empty and has no such group. Skipping the insert
    // then keeps the result empty, which the caller checks for.
    if (group >= 0)
        lines.insert(group + 1, QLatin1String(kPerUserKey) + QStringLiteral("=true"));
    return lines.join(QLatin1Char('\n'));
}

Registration RegisterShellFileTypes(const QString& execPath, const QString& dataHome, bool runCacheTools) {
    Registration r;
    if (dataHome.isEmpty() || execPath.isEmpty()) {
        qCInfo(lcDesktop, "not registered: %s", dataHome.isEmpty() ? "no data folder" : "no program path");
        r.failed = true;
        return r;
    }
    // A path with a control character cannot be written as an Exec value that every desktop reads alike.
    for (QChar c : execPath)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            qCInfo(lcDesktop, "not registered: the program path holds the control character U+%04X",
                   unsigned(c.unicode()));
            r.failed = true;
            return r;
        }
    QDir home(dataHome);
    QByteArray mime = Resource(QStringLiteral(":/desktop/markreckon.xml"));
    QByteArray appIcon = Resource(QStringLiteral(":/icons/markreckon.svg"));
    QByteArray docIcon = Resource(QStringLiteral(":/icons/application-x-markreckon-document.svg"));
    QByteArray desktop = DesktopEntryFor(execPath).toUtf8();
    // Checked before the first write, so an incomplete set of resources leaves the folder as it
    // was.
    if (mime.isEmpty() || appIcon.isEmpty() || docIcon.isEmpty() || desktop.isEmpty()) {
        qCInfo(lcDesktop, "not registered: the program's desktop resources are missing");
        r.failed = true;
        return r;
    }
    // The &= operator does not short-circuit, so each file is tried even after an earlier one
    // failed. A result can therefore report both failed and changed, and the caches are still
    // refreshed for what was written.
    bool ok = true;
    ok &= WriteIfChanged(home.filePath(QStringLiteral("mime/packages/markreckon.xml")), mime, r.mimeChanged);
    ok &= WriteIfChanged(home.filePath(IconFiles()[0]), appIcon, r.iconsChanged);
    ok &= WriteIfChanged(home.filePath(IconFiles()[1]), docIcon, r.iconsChanged);
    ok &= WriteIfChanged(home.filePath(QStringLiteral("applications/") + QLatin1String(kDesktopFile)),
                         desktop, r.desktopChanged);
    r.failed = !ok;
    if (runCacheTools) {
        if (r.mimeChanged)
            RunQuietly(QStringLiteral("update-mime-database"), {home.filePath(QStringLiteral("mime"))});
        if (r.desktopChanged)
            RunQuietly(QStringLiteral("update-desktop-database"),
                       {QStringLiteral("-q"), home.filePath(QStringLiteral("applications"))});
    }
    return r;
}

Registration RegisterShellFileTypes(const QString& execPath, const QString& dataHome,
                                    const QStringList& systemDirs, bool runCacheTools) {
    // The user's own folder may be listed among the system's; it registers nothing there.
    QStringList dirs;
    // Left in the list, the user's folder would make the entry of an earlier run pass for a system
    // installation, and the branch below would delete it. An empty dataHome leaves dirs empty, so
    // the last branch runs and reports the failure.
    for (const QString& dir : systemDirs)
        if (!dataHome.isEmpty() && QDir::cleanPath(dir) != QDir::cleanPath(dataHome))
            dirs << dir;
    Registration r;
    // This test must come first: an installed program that is running also satisfies
    // AnyInstalledInSystem, and would then be handled as a mere copy beside it.
    if (InstalledInSystem(execPath, dirs)) {
        // Any per-user entry of the program, also one of a build copy, would hide the system's.
        r.installed = true;
        r.removed = RemoveEarlierRegistration(execPath, dataHome, true, runCacheTools);
    } else if (AnyInstalledInSystem(dirs)) {
        // A copy beside an installed program leaves the document type to it.
        r.otherInstalled = true;
        r.removed = RemoveEarlierRegistration(execPath, dataHome, false, runCacheTools);
    } else {
        r = RegisterShellFileTypes(execPath, dataHome, runCacheTools);
    }
    return r;
}

// The lambda owns copies of its inputs, so the thread needs nothing from the constructor's scope,
// and the returned Registration is dropped. Where the condition is false no thread starts, and
// Wait returns at once.
CBackgroundRegistration::CBackgroundRegistration() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The paths come from the application object and the environment, read on this thread.
    m_thread = std::thread(
        [execPath = QCoreApplication::applicationFilePath(),
         dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
         systemDirs = SystemDataDirs()] { RegisterShellFileTypes(execPath, dataHome, systemDirs, true); });
#endif
}

} // namespace Shell
