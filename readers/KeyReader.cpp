/*
 * Turns a key file into solution letters, or into a German text saying why there are none. HTML
 * and text files go through the scanner with options built from the scheme and the choices, while
 * a sheet is opened as a document and its solutions are taken over. Both routes fill the same
 * KeyReading, where bOpened separates a file that could not be read from one that held no letters.
 */
#include "readers/KeyReader.h"

#include "base/NativeName.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "core/MarkReckonDoc.h"
#include "readers/ImportResource.h"

#include <QFile>
#include <QFileInfo>

std::filesystem::path NativePath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(NativeName(path).toStdString());
#endif
}

SolutionScanOptions KeyScanOptions(const SearchScheme& scheme, const KeyChoices& choices, BOOL bTextFile) {
    SolutionScanOptions options;
    options.textFile = bTextFile;
    // Any group number other than 0 selects group B.
    options.groupMarker = choices.nGroup == 0 ? scheme.strGroupA : scheme.strGroupB;
    options.startCodon = scheme.strStartCodon;
    options.stopCodon = scheme.strStopCodon;
    options.preliminary = choices.bPreliminary;
    // With 18 rows and 6 columns, letter 7 (counted from 0) moves to (7 % 6) * 18 + 7 / 6 = 19,
    // provided there are that many letters.
    options.columnwise = choices.bColumnwise;
    options.tableRows = choices.nTableRows;
    options.tableColumns = choices.nTableColumns;
    return options;
}

KeyReading ReadSolutionKey(const std::filesystem::path& path, CWin1252View strShownPath,
                           const SolutionScanOptions& options) {
    KeyReading key;
    SolutionScanResult scan = ScanSolutionFile(path, options);
    // Also false for a folder, a read error or a line too long for memory, so all of these get the
    // "cannot open" text below.
    key.bOpened = scan.opened;
    key.letters = std::move(scan.letters);
    if (!key.bOpened)
        key.strError = Sprintf(LoadString(IDS_CANNOT_OPEN, "Kann '%s' nicht öffnen."), {strShownPath});
    else if (key.letters.empty())
        key.strError = NoKeyDataText();
    return key;
}

KeyFileType KeyFileTypeOf(const QString& path) {
    // Only the part after the last dot counts; a name without one gives an empty suffix and ends
    // up as Text.
    const QString ext = QFileInfo(path).suffix();
    if (ext.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0 ||
        ext.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
        return KeyFileType::Html;
    if (ext.compare(QLatin1String("mrk"), Qt::CaseInsensitive) == 0)
        return KeyFileType::Sheet;
    return KeyFileType::Text;
}

KeyReading ReadKeyFile(const QString& path, const SearchScheme& scheme, const KeyChoices& choices) {
    return ReadKeyFileAs(path, KeyFileTypeOf(path), scheme, choices);
}

KeyReading ReadKeyFileAs(const QString& path, KeyFileType type, const SearchScheme& scheme,
                         const KeyChoices& choices) {
    // The native path opens the file; the Windows-1252 form only appears in the error text.
    if (type != KeyFileType::Sheet)
        return ReadSolutionKey(NativePath(path), ToAnsi(path),
                               KeyScanOptions(scheme, choices, type == KeyFileType::Text ? TRUE : FALSE));
    KeyReading key;
    CMarkReckonDoc doc;
    QString why;
    if (!doc.OnOpenDocument(path, &why)) {
        key.strError = ToAnsi(why);
        return key;
    }
    key.bOpened = true;
    key.strForeign = doc.ForeignFileText();
    key.letters = doc.m_data.m_strSolutions;
    // A sheet without solutions keeps bOpened true and still carries an error text, just as an
    // empty scan does.
    if (key.letters.empty())
        key.strError = NoKeyDataText();
    return key;
}

CWin1252String NoKeyDataText() {
    return LoadString(IDS_NO_DATA_FOUND, "Es wurden keine Daten gefunden, die importiert werden könnten.");
}

CWin1252String PreliminaryNoticeText() {
    return LoadString(
        IDS_PRELIMINARY_NOTICE,
        "Du hast die vorläufigen Ergebnisse importiert. Dabei kann es vorkommen,\ndaß am Ende der Zeile zu "
        "viele Lösungen als \"*\" gefunden wurden.\nBitte lösche in einem solchen Falle die überzähligen "
        "Fragen am Schluß\n(beim Physikum sind das: alle ab 160), bevor du auf 'Übernehmen' klickst.");
}
