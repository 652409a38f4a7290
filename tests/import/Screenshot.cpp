// Pictures of the import dialogs for the documentation and for checking their layout:
// import_screenshot OUT_DIR [EXAMPLES_DIR]
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "import/ImportResource.h"
#include "import/ImportSolutionsDlg.h"
#include "strings/MarkReckonInfo.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetProgramInfo(MarkReckonProgramInfo());
    if (argc < 2) {
        std::fprintf(stderr, "usage: import_screenshot OUT_DIR [EXAMPLES_DIR]\n");
        return 2;
    }
    QTemporaryDir settings;
    SetSettingsFileForTests(settings.filePath("settings.ini")); // never the user's store
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString examples = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("examples");
    QDir().mkpath(out);
    // Every message box is answered with OK at once, so none can stop a run that has nobody at the
    // screen.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    SetFileDialogHandler([&](const FileDialogRequest&) {
        return std::optional<QString>(QDir(examples).absoluteFilePath("loesungen.htm"));
    });
    bool ok = true;
    // DoModal below returns only after the dialog has closed, so the steps are queued before it.
    // The cast is unchecked and relies on the import dialog being the first one shown.
    PushModalHook([&](CDialog* d) {
        auto* dlg = static_cast<CImportSolutionsDlg*>(d);
        dlg->ClickButton(IDC_IMPORT_BROWSE);
        dlg->ClickButton(IDC_IMPORT);
        ok &= dlg->grab().save(out + "/import-dialog.png");
        // Queued before the click on IDC_SEARCH_SCHEME, because that click opens the scheme dialog
        // and the inner hook has to take its picture and close it. A failed save clears ok and
        // ends in exit code 1, yet the other picture is still attempted.
        PushModalHook([&](CDialog* scheme) {
            ok &= scheme->grab().save(out + "/search-scheme-dialog.png");
            scheme->EndDialog(IDCANCEL);
        });
        dlg->ClickButton(IDC_SEARCH_SCHEME);
        dlg->EndDialog(IDCANCEL);
    });
    CImportSolutionsDlg dlg;
    dlg.DoModal();
    return ok ? 0 : 1;
}
