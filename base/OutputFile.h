#pragma once
#include "base/SignalCleanup.h"

#include <QIODevice>
#include <QString>
#include <memory>

// Why a file could not be written, as the user can act on it.
enum class FileCause {
    None,
    NoPermission,       // the folder (or the file) may not be written by this user
    ReadOnlyFile,       // the file itself is write-protected
    ReadOnlyFileSystem, // the whole volume is mounted read-only
    NoSpace,
    QuotaExceeded,
    FileTooLarge, // a file size limit of the system or the process
    MissingFolder,
    NoNewFiles, // the folder exists but takes no new file (a system folder such as /proc)
    IsFolder,
    NotAFile,    // a device or socket that is not written into
    NoReader,    // a pipe that nobody reads
    ReaderGone,  // the reader of a pipe stopped before the end
    SameAsInput, // the output would overwrite the file being read
    NotAFolder,  // a folder to be made is the name of a file
    LinkLoop,    // symbolic links that lead round in a circle
    NameTooLong, // the path, or a name in it, is longer than the system takes
    // another user's file that this user can neither give back nor keep open to its owner
    OwnerLosesAccess,
    GroupLosesAccess, // the same for the file's group
    InUse,            // another program holds the file open and does not let it be replaced
    InvalidName,      // a character the system does not take in a name (Windows: \ / : * ? " < > |)
    Other,
};

// The cause an errno value names; ENOENT and ENOTDIR name the folder, for a file being created.
FileCause FileCauseOf(int nErrno);
#ifdef _WIN32
// The cause a GetLastError code names, in the words of the errno causes where it is the same.
FileCause FileCauseOfWindowsError(unsigned long nError);
#endif
// One German sentence for each cause, addressing the user.
QString FileCauseText(FileCause cause);

// Makes a folder and the folders above it that are missing; None, or why not.
FileCause MakeFolders(const QString& path);

// The file that a save to `localPath` (encoded bytes) puts in place: the file a chain of links
// names, also when it does not exist yet, else the path itself. Locks and temporary files of a
// save are made beside it.
QByteArray FileASaveReplaces(const QByteArray& localPath);

// Where the bytes of a file the user named go. A new or regular file is saved atomically: written
// to a temporary file beside it that replaces it only when complete, so a failure leaves the old
// file as it was. An existing pipe, terminal or device such as /dev/null, and /dev/stdout and the
// like, are written into directly and never replaced; a folder, a block device or a socket is
// refused; "-" is standard output. An output that is the input file (same device and inode, so also
// through a link) is refused, because writing it would destroy what is being read.
//
// Through a symbolic link, also one whose file does not exist yet, the file it names is written
// and the link stays. The temporary file is NAME.XXXXXX, NAME shortened where that would exceed
// the system's limit for a name; SIGTERM, SIGINT and SIGHUP remove it (base/SignalCleanup.h).
// The new file gets the old one's mode, owner, group and access list (ACL). Where this user may
// not give it back to its owner (or group), it is this user's, and an access list entry gives the
// owner (and the group) the rights they had; where the file system has no access lists and the
// owner would lose access, the save is refused. A hard link to the old file keeps the old
// contents: the saved name gets a file of its own.
//
// On Windows (OutputFileWindows.cpp) the temporary file is flushed to the disk and put in place by
// ReplaceFileW, which keeps the old file's attributes, owner and access list, or by MoveFileExW
// for a new file; NUL, CON, \\.\pipe\… and "-" are written into. A file another program holds
// open without letting it be replaced is refused with that cause, and stays as it was.
class COutputFile {
public:
    explicit COutputFile(QString path);
    ~COutputFile(); // an uncommitted save leaves the old file as it was
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // inputPath: the file whose contents are written here, if any.
    [[nodiscard]] bool Open(const QString& inputPath = {});
    // The open output; its writes report their failure, and Commit tells it again.
    QIODevice* Device();
    // Flushes, and for a save puts the new file in place. False with the cause otherwise.
    [[nodiscard]] bool Commit();
    void Cancel();

    QString ErrorText() const { return FileCauseText(m_cause); }

private:
    bool Fail(FileCause cause);

    QString m_strPath;
    std::unique_ptr<QIODevice> m_pDevice;
    // The temporary file of an atomic save, beside the file it replaces (the path, or the file a
    // link names), and that file; empty for a direct write.
    QByteArray m_temp;
    QByteArray m_final;
    CRemovedOnSignal m_tempOnSignal;
    FileCause m_cause = FileCause::None;
};

// A write beyond the file size limit (ulimit -f) then fails with EFBIG like any other failed
// write, instead of killing the program with its unsaved edits. Called at start-up.
void IgnoreFileSizeSignal();
