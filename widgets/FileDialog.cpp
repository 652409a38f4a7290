/*
 * Asks the user for one or more file paths and keeps them for the getters. The constructor and
 * SetInitialDir collect everything in one request; DoModal passes it to the installed handler or,
 * without one, to a Qt dialog set up from the same request. Either answer then takes the same way
 * through the cancel check and the conversion to absolute native names. The handler is shared by
 * the whole program.
 */
#include "widgets/FileDialog.h"

#include "base/NativeName.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
FileDialogHandler& Handler() {
    static FileDialogHandler handler;
    return handler;
}

std::optional<QStringList> ShowReal(const FileDialogRequest& r) {
    QFileDialog dialog(r.parent);
    dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(r.open ? QFileDialog::AnyFile : QFileDialog::AnyFile);
    if (r.open && (r.flags & OFN_FILEMUSTEXIST))
        dialog.setFileMode(QFileDialog::ExistingFile);
    // Comes after the single-file mode on purpose: with both flags set the last call wins, and
    // ExistingFiles still demands files that exist.
    if (r.open && (r.flags & OFN_ALLOWMULTISELECT))
        dialog.setFileMode(QFileDialog::ExistingFiles);
    QStringList filters = CFileDialog::ParseFilter(r.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Qt takes a single suffix, so only the first of a list counts: "txt;csv" gives "txt".
    QString ext = r.defaultExt.section(QLatin1Char(';'), 0, 0);
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext);
    if (!r.open && !(r.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.initialDir.isEmpty())
        dialog.setDirectory(r.initialDir);
    // A name such as "*.txt" is a pattern, not a file that could be preselected.
    if (!r.fileName.isEmpty() && !r.fileName.contains(QLatin1Char('*')))
        dialog.selectFile(r.fileName);
    dialog.setWindowTitle(r.title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}
} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const QString& defExt, const QString& fileName, DWORD flags,
                         const QString& filter, QWidget* parent)
    : m_request{bOpenFileDialog != FALSE,
                defExt,
                fileName,
                flags,
                filter,
                parent,
                {},
                bOpenFileDialog ? QStringLiteral("Öffnen") : QStringLiteral("Speichern unter")} {}

int CFileDialog::DoModal() {
    std::optional<QStringList> chosen;
    if (Handler()) {
        if (std::optional<QString> answer = Handler()(m_request))
            chosen = m_request.flags & OFN_ALLOWMULTISELECT
                         ? answer->split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                         : QStringList{*answer};
    } else {
        chosen = ShowReal(m_request);
    }
    // Cleared before the cancel check, so after a cancelled run the getters return nothing from an
    // earlier one.
    m_strPath.clear();
    m_astrPaths.clear();
    // An empty first path counts as cancel too, which also keeps first() below valid.
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty())
        return IDCANCEL;
    // Qt shows a name whose bytes are no UTF-8 with U+FFFD; the file is the one it stands for.
    for (const QString& path : *chosen)
        m_astrPaths << FindNativeName(QFileInfo(path).absoluteFilePath());
    m_strPath = m_astrPaths.first();
    return IDOK;
}

void CFileDialog::SetInitialDir(const QString& dir) {
    m_request.initialDir = !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
}

// Looks at the file name alone, so dots in folder names do not count; "a.tar.gz" gives "gz", a
// name without a dot an empty string.
QString CFileDialog::GetFileExt() const {
    QString name = QFileInfo(m_strPath).fileName();
    int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QStringList CFileDialog::ParseFilter(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps through name and pattern pairs. "Text|*.txt;*.csv||" splits into "Text", "*.txt;*.csv"
    // and two empty parts: the first pair becomes "Text (*.txt *.csv)", the empty name ends the
    // loop. A last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, also those without a dot.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // Qt reads the patterns from the last parentheses of the name, so the name keeps only the label.
        QString label = parts[i];
        int paren = label.indexOf(QLatin1Char('('));
        // A label that starts with a parenthesis stays whole, as cutting there would leave it
        // empty.
        if (paren > 0)
            label = label.left(paren).trimmed();
        out << label + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
    }
    return out;
}

// An empty function brings the Qt dialog back.
void SetFileDialogHandler(FileDialogHandler handler) {
    Handler() = std::move(handler);
}
