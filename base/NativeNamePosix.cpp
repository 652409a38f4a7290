/*
 * Turns file names between raw bytes and QString and puts the POSIX calls behind functions that
 * take a QString. Where names are bytes, each call converts its path with NativeName just before
 * the system sees it, and names that come back (argv, folder entries, realpath) pass through
 * DecodeName, so the two must stay exact inverses. Elsewhere the same functions fall back on
 * QFile, QFileInfo and QDir. No state is kept between calls.
 */
#include "base/NativeName.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#define MARKRECKON_BYTE_NAMES 1
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
#ifdef MARKRECKON_BYTE_NAMES
constexpr char16_t kStrayBase = 0xDC00; // U+DC80..U+DCFF stand for the bytes 80..FF

// Length of the well-formed UTF-8 sequence at bytes[i], 0 when there is none.
int SequenceLength(const QByteArray& bytes, qsizetype i) {
    // The cast matters: char may be signed, and a byte such as E4 would then compare as a negative
    // number.
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80)
        return 1;
    int n = 0;
    // The range of the second byte is narrowed for some leads: E0 and F0 to refuse overlong forms,
    // ED to refuse encoded surrogates, F4 to stop at U+10FFFF. Without the ED limit the bytes ED
    // B3 A4 would count as a sequence for U+DCE4, the very mark that stands for the single byte
    // E4.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3, lo = lead == 0xE0 ? 0xA0 : 0x80, hi = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4, lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return 0;
    // A sequence cut off by the end of the name counts as none, so its lead byte is kept as a
    // stray one.
    if (i + n > bytes.size())
        return 0;
    if (b(i + 1) < lo || b(i + 1) > hi)
        return 0;
    for (int k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF)
            return 0;
    return n;
}

bool IsStray(QChar c) {
    return c.unicode() >= kStrayBase + 0x80 && c.unicode() <= kStrayBase + 0xFF;
}

// In UTC: it is only compared, and local time would read the time zone for every file.
QDateTime ModifiedOf(const struct stat& st) {
    // Anything finer than a millisecond is dropped, so two changes within the same millisecond
    // compare as equal.
    return QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
}

void FillFromStat(CNativeFileInfo& info, const struct stat& st) {
    info.bExists = true;
    info.bDir = S_ISDIR(st.st_mode);
    info.bFile = S_ISREG(st.st_mode);
    info.nSize = static_cast<qint64>(st.st_size);
    info.modified = ModifiedOf(st);
}
#endif
} // namespace

QString DecodeName(const QByteArray& bytes) {
#ifdef MARKRECKON_BYTE_NAMES
    QString name = QString::fromUtf8(bytes);
    // U+FFFD may mean a bad byte or a real U+FFFD in the name (EF BF BD). The slow path below
    // tells them apart: the real one is a valid sequence and stays as it is.
    if (!name.contains(QChar::ReplacementCharacter))
        return name;
    name.clear();
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = SequenceLength(bytes, i);
        if (n == 0) {
            // E4 becomes U+DCE4. Just one byte is consumed, so a valid sequence right after it is
            // still recognised.
            name += QChar(static_cast<char16_t>(kStrayBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            name += QString::fromUtf8(bytes.constData() + i, n);
            i += n;
        }
    }
    return name;
#else
    return QFile::decodeName(bytes);
#endif
}

QByteArray NativeName(const QString& path) {
#ifdef MARKRECKON_BYTE_NAMES
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // The low half of a surrogate pair can lie in the stray range too: U+1F4E4 is D83D DCE4.
        // After a high half it belongs to that letter and must not be turned into the byte E4.
        if (!IsStray(path[i]) || (i > 0 && path[i - 1].isHighSurrogate()))
            continue;
        // The text between two stray marks is encoded in one piece, so that surrogate pairs in it
        // stay together.
        bytes += QStringView(path).mid(from, i - from).toUtf8();
        bytes += static_cast<char>(path[i].unicode() - kStrayBase);
        from = i + 1;
    }
    // A stray mark sets `from` to at least 1, so 0 means that none was found.
    if (from == 0)
        return path.toUtf8();
    bytes += QStringView(path).mid(from).toUtf8();
    return bytes;
#else
    return QFile::encodeName(path);
#endif
}

QStringList DecodeArguments(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << DecodeName(QByteArray(argv[i]));
    return args;
}

QString FindNativeName(const QString& shown) {
#ifdef MARKRECKON_BYTE_NAMES
    if (!shown.contains(QChar::ReplacementCharacter))
        return shown;
    const QStringList parts = shown.split(QLatin1Char('/'));
    QString found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (part.contains(QChar::ReplacementCharacter)) {
            // A relative name starts in the current folder. An absolute one has an empty first
            // part, so `found` is still empty at i == 1 and the search starts in the root. Further
            // down, the parts already recovered are used, as the shown spelling would not open the
            // folder.
            const QByteArray folder = NativeName(i == 0            ? QStringLiteral(".")
                                                 : found.isEmpty() ? QStringLiteral("/")
                                                                   : found);
            QStringList matches;
            if (DIR* dir = ::opendir(folder.constData())) {
                // Entries are compared in the lossy form, since `part` is in that form, but are
                // collected through DecodeName, which keeps the bytes. Two names that differ just
                // in a stray byte both match, and then neither is taken.
                while (const dirent* entry = ::readdir(dir))
                    if (QString::fromUtf8(entry->d_name) == part)
                        matches << DecodeName(QByteArray(entry->d_name));
                ::closedir(dir);
            }
            if (matches.size() == 1)
                part = matches.first();
        }
        found += (i == 0 ? QString() : QStringLiteral("/")) + part;
    }
    return found;
#else
    return shown;
#endif
}

bool NativeIsSymLink(const QString& path) {
#ifdef MARKRECKON_BYTE_NAMES
    struct stat st {};
    return !path.isEmpty() && ::lstat(NativeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
#else
    return QFileInfo(path).isSymLink();
#endif
}

CNativeFileInfo NativeFileInfo(const QString& path) {
    CNativeFileInfo info;
#ifdef MARKRECKON_BYTE_NAMES
    const QByteArray name = NativeName(path);
    struct stat st {};
    if (path.isEmpty())
        return info;
    // lstat comes first and stat then reuses `st`. For a dangling link the second call fails,
    // which leaves bSymLink true, bExists false and nSize at -1.
    if (::lstat(name.constData(), &st) == 0)
        info.bSymLink = S_ISLNK(st.st_mode);
    if (::stat(name.constData(), &st) == 0)
        FillFromStat(info, st);
#else
    const QFileInfo qt(path);
    info.bExists = qt.exists();
    info.bSymLink = qt.isSymLink();
    info.bDir = qt.isDir();
    info.bFile = qt.isFile();
    info.nSize = info.bExists ? qt.size() : -1;
    info.modified = qt.lastModified();
#endif
    return info;
}

CNativeFileInfo NativeFileInfo(const QFile& open) {
    CNativeFileInfo info;
#ifdef MARKRECKON_BYTE_NAMES
    struct stat st {};
    // A descriptor refers to the opened file, not to the name that led there, so bSymLink stays
    // false.
    if (::fstat(open.handle(), &st) == 0)
        FillFromStat(info, st);
#else
    info.bExists = true;
    info.bFile = true;
    info.nSize = open.size();
    info.modified = open.fileTime(QFileDevice::FileModificationTime);
#endif
    return info;
}

int OpenNativeForReading(QFile& file, const QString& path) {
#ifdef MARKRECKON_BYTE_NAMES
    // O_CLOEXEC keeps the descriptor from leaking into programs started while the file is open.
    const int fd = ::open(NativeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        // A fixed value, because QFile reports no errno and close may have changed the global one.
        return EIO;
    }
    return 0;
#else
    file.setFileName(path);
    if (file.open(QIODevice::ReadOnly))
        return 0;
    return file.error() == QFileDevice::PermissionsError ? EACCES : EIO;
#endif
}

bool NativeFolderWritable(const QString& folder) {
#ifdef MARKRECKON_BYTE_NAMES
    // Making an entry in a folder takes the right to write to it and the right to search it.
    return ::access(NativeName(folder).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

QString NativeCanonicalPath(const QString& path) {
#ifdef MARKRECKON_BYTE_NAMES
    char resolved[PATH_MAX];
    if (path.isEmpty() || !::realpath(NativeName(path).constData(), resolved))
        return {};
    return DecodeName(QByteArray(resolved));
#else
    return QFileInfo(path).canonicalFilePath();
#endif
}

bool NativeMakePath(const QString& folder) {
#ifdef MARKRECKON_BYTE_NAMES
    const QByteArray name = NativeName(QDir::cleanPath(folder));
    // Starts at 1 so that the leading slash of an absolute path yields no empty part: "/a/b" makes
    // "/a", then "/a/b". At i == size the whole name is taken.
    for (qsizetype i = 1; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/')
            continue;
        const QByteArray part = name.left(i);
        // EEXIST is no failure here, as the upper folders are usually there already. It also comes
        // when a file has the name, which is why the result is checked once more at the end.
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return NativeFileInfo(folder).bDir;
#else
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
#endif
}
