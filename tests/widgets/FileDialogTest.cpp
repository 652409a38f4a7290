/*
 * Opens real file dialogs and compares their window titles with the expected German ones. A helper
 * starts a timer, runs the dialog modally and lets the timer read the title and reject the dialog.
 * Open and save dialogs without a title of their own get a default; one set beforehand takes its
 * place.
 */
#include "widgets/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The real dialog, closed as soon as it is up; what it showed as its title.
QString TitleOfTheRealDialog(CFileDialog& dlg) {
    // An empty handler lets DoModal show the real dialog instead of handing the request to a
    // test's handler.
    SetFileDialogHandler({});
    QString title;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = shown->windowTitle();
            shown->reject();
        }
    });
    // Has to start before DoModal, which blocks; the timer fires in the dialog's own event loop.
    // Rejecting is why IDCANCEL is expected.
    poll.start(10);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    return title;
}

TEST(FileDialog, EveryDialogHasATitle) {
    CFileDialog open(TRUE, "mrk", {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     "MarkReckon-Dokument (*.mrk)|*.mrk||");
    EXPECT_EQ(TitleOfTheRealDialog(open).toStdString(), "Öffnen");
    CFileDialog save(FALSE, "mrk", "Unbenannt.mrk");
    EXPECT_EQ(TitleOfTheRealDialog(save).toStdString(), "Speichern unter");
    CFileDialog named(TRUE, "txt", "*.txt");
    named.SetTitle("Antworten importieren");
    EXPECT_EQ(TitleOfTheRealDialog(named).toStdString(), "Antworten importieren");
}
} // namespace
