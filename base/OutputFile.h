#pragma once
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
    IsFolder,
    NotAFile,    // a device or socket that is not written into
    NoReader,    // a pipe that nobody reads
    ReaderGone,  // the reader of a pipe stopped before the end
    SameAsInput, // the output would overwrite the file being read
    Other,
};

// The cause an errno value names; ENOENT and ENOTDIR name the folder, for a file being created.
FileCause FileCauseOf(int nErrno);
// One German sentence for each cause, addressing the user.
QString FileCauseText(FileCause cause);

// Where the bytes of a file the user named go. A new or regular file is saved atomically: written
// to a temporary file beside it that replaces it only when complete, so a failure leaves the old
// file as it was. An existing pipe, terminal or device such as /dev/null, and /dev/stdout and the
// like, are written into directly and never replaced; a folder, a block device or a socket is
// refused. An output that is the input file (same device and inode, so also through a link) is
// refused, because writing it would destroy what is being read.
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
    // link names); empty for a direct write.
    QByteArray m_temp;
    FileCause m_cause = FileCause::None;
};

// A write beyond the file size limit (ulimit -f) then fails with EFBIG like any other failed
// write, instead of killing the program with its unsaved edits. Called at start-up.
void IgnoreFileSizeSignal();
