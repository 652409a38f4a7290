// Pictures of the import dialogs for the documentation and for checking their layout:
// import_screenshot OUT_DIR [EXAMPLES_DIR]
#include "PictureTool.h"
#include "dialogs/ImportSolutionsDlg.h"
#include "readers/ImportResource.h"
#include "widgets/FileDialog.h"

#include <QApplication>
#include <QDir>

// Exit code 2 means no output folder was given, 1 that a picture could not be saved.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const PictureTool tool(argc, argv, "import_screenshot");
    if (!tool.ready)
        return 2;
    const QString& out = tool.out;
    // Answers the browse button with the example table, so no real file dialog waits for a user.
    SetFileDialogHandler([&](const FileDialogRequest&) {
        return std::optional<QString>(tool.examples.absoluteFilePath("loesungen.htm"));
    });
    bool ok = true;
    PushModalHook([&](CDialog* d) {
        auto* dlg = static_cast<CImportSolutionsDlg*>(d);
        dlg->ClickButton(IDC_IMPORT_BROWSE);
        dlg->ClickButton(IDC_IMPORT);
        ok &= dlg->grab().save(out + "/import-dialog.png");
        // Hooked before the click on the scheme button, because that click does not return until
        // the second dialog has ended. The hook must therefore end it.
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
