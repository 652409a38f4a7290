/*
 * Maps errno values to a FileCause and a FileCause to the German sentence shown to the user, and
 * holds the basic parts of COutputFile. A failing step of that class ends in Fail, which records
 * the cause and cancels the output; the destructor cancels as well. Numbers and wording are kept
 * apart, so code that finds a problem without any errno can name a cause directly and still get
 * the same text.
 */
#include "base/OutputFile.h"

#include <cerrno>
#include <utility>

// Several causes have no errno here, among them SameAsInput, InUse and OwnerLosesAccess, and have
// to be set by the code that detects them. On Windows, ErrnoOfWindowsError turns a sharing
// violation into EACCES, so by this route it would read as NoPermission and not as InUse.
FileCause FileCauseOf(int nErrno) {
    switch (nErrno) {
    case 0:
        return FileCause::None;
    case EACCES:
    case EPERM:
        return FileCause::NoPermission;
    case EROFS:
        return FileCause::ReadOnlyFileSystem;
    case ENOSPC:
        return FileCause::NoSpace;
#ifdef EDQUOT
    // Not every platform defines EDQUOT, hence the guard; there a full quota has no case of its
    // own.
    case EDQUOT:
        return FileCause::QuotaExceeded;
#endif
    case EFBIG:
        return FileCause::FileTooLarge;
    // Both mean that the path to the file breaks off: a part is missing, or a part is not a
    // folder.
    case ENOENT:
    case ENOTDIR:
        return FileCause::MissingFolder;
    case EISDIR:
        return FileCause::IsFolder;
    // Opening a named pipe for writing without waiting gives ENXIO while nobody has it open for
    // reading. EPIPE below is the later case, where the reader has left during the writing.
    case ENXIO:
        return FileCause::NoReader;
    case EPIPE:
        return FileCause::ReaderGone;
    case ELOOP:
        return FileCause::LinkLoop;
    case ENAMETOOLONG:
        return FileCause::NameTooLong;
    default:
        return FileCause::Other;
    }
}

// The switch has no default on purpose of its order: each cause returns its sentence, and Other
// leaves the switch for the general one at the end, as would a value without a case. The result
// for None is an empty string, so callers can join it without a check.
QString FileCauseText(FileCause cause) {
    switch (cause) {
    case FileCause::None:
        return {};
    case FileCause::NoPermission:
        return QStringLiteral("Du hast keine Berechtigung, in diesen Ordner zu schreiben.");
    case FileCause::ReadOnlyFile:
        return QStringLiteral("Die Datei ist schreibgeschützt. Heb den Schreibschutz auf oder wähle einen "
                              "anderen Namen.");
    case FileCause::ReadOnlyFileSystem:
        return QStringLiteral(
            "Der Datenträger ist nur zum Lesen eingebunden. Wähle einen anderen Speicherort.");
    case FileCause::NoSpace:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei. Schaffe Platz oder wähle einen "
                              "anderen Speicherort.");
    case FileCause::QuotaExceeded:
        return QStringLiteral("Dein Speicherkontingent auf diesem Datenträger ist aufgebraucht.");
    case FileCause::FileTooLarge:
        return QStringLiteral("Die Datei würde größer, als das System für eine Datei erlaubt.");
    case FileCause::MissingFolder:
        return QStringLiteral("Der Ordner existiert nicht.");
    case FileCause::NoNewFiles:
        return QStringLiteral("In diesem Ordner können keine Dateien angelegt werden (er gehört dem System, "
                              "wie /proc oder /sys). Wähle einen anderen Speicherort.");
    case FileCause::IsFolder:
        return QStringLiteral("Das ist ein Ordner, keine Datei.");
    case FileCause::NotAFile:
        return QStringLiteral("Das ist keine gewöhnliche Datei, sondern ein Gerät oder Socket; dorthin wird "
                              "nicht geschrieben.");
    case FileCause::NoReader:
        return QStringLiteral("Aus dieser Pipe liest niemand.");
    case FileCause::ReaderGone:
        return QStringLiteral("Der Empfänger hat aufgehört zu lesen, bevor alles geschrieben war.");
    case FileCause::SameAsInput:
        return QStringLiteral(
            "Das ist die Datei, aus der gelesen wird; sie würde dabei zerstört. Wähle einen "
            "anderen Namen.");
    case FileCause::NotAFolder:
        return QStringLiteral("An dieser Stelle des Pfades gibt es schon eine Datei, die kein Ordner ist. "
                              "Wähle einen anderen Namen.");
    // This sentence and the next are also used when a document is opened for reading (ReadCause),
    // so their wording must not speak of writing.
    case FileCause::LinkLoop:
        return QStringLiteral("Die symbolischen Verknüpfungen im Pfad führen im Kreis.");
    case FileCause::NameTooLong:
        return QStringLiteral("Der Pfad oder ein Name darin ist länger, als das System erlaubt.");
    case FileCause::OwnerLosesAccess:
        return QStringLiteral(
            "Die Datei gehört einem anderen Benutzer. Du darfst sie ihm nicht zurückgeben, und der "
            "Datenträger kennt keine Zugriffslisten (ACL), mit denen er sie danach weiter lesen und "
            "schreiben könnte. Speichere unter einem anderen Namen oder bitte den Besitzer, zu speichern.");
    case FileCause::GroupLosesAccess:
        return QStringLiteral(
            "Die Datei gehört einer Gruppe, in der du nicht bist. Du darfst sie ihr nicht zurückgeben, und "
            "der "
            "Datenträger kennt keine Zugriffslisten (ACL), mit denen die Gruppe sie danach weiter lesen und "
            "schreiben könnte. Speichere unter einem anderen Namen.");
    case FileCause::InUse:
        return QStringLiteral("Die Datei ist in einem anderen Programm geöffnet, das sie nicht freigibt. "
                              "Schließe sie dort und versuche es noch einmal.");
    case FileCause::InvalidName:
        return QStringLiteral(
            "Der Name enthält ein Zeichen, das das System in Dateinamen nicht erlaubt. Wähle einen "
            "anderen Namen.");
    case FileCause::Other:
        break;
    }
    return QStringLiteral("Beim Schreiben ist ein Fehler des Systems aufgetreten.");
}

// Just stores the path; the body opens nothing, so a wrong path does not show here.
COutputFile::COutputFile(QString path) : m_strPath(std::move(path)) {}

COutputFile::~COutputFile() {
    // Runs on every destruction, also after Fail has already cancelled, so Cancel has to bear
    // being called again.
    Cancel();
}

// Returns false so that a failing step can end with `return Fail(cause)`. The cause is set before
// Cancel runs, so it is already in place during the clean-up.
bool COutputFile::Fail(FileCause cause) {
    m_cause = cause;
    Cancel();
    return false;
}

QIODevice* COutputFile::Device() {
    // The device stays owned by m_pDevice: callers must not delete it or keep the pointer longer
    // than that member holds it. It is null while there is no device.
    return m_pDevice.get();
}
