// Open and Save As start in the current sheet's folder, else in that of the last sheet opened.
#include "FrameFixture.h"

#include <QDir>
#include <QMenu>

namespace {
// The explicit length of 5 keeps the last byte: built from the literal alone, the array would end
// before the closing zero. The literal is split because a hex escape takes in each hex digit that
// follows, so "\x01A" written in one piece would be a single, different character.
const QByteArray kSheet("\x01"
                        "A\x01"
                        "B\x00",
                        5);

TEST_F(FrameTest, OpenAndSaveAsStartInTheSheetsFolderElseTheLastOpened) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("kurs"));
    const QString sheet = WriteFile("kurs/bogen.mrk", kSheet);
    const QString folder = QFileInfo(sheet).absolutePath();

    // First run ever: the platform's choice.
    Scripted::ExpectFileDialog(std::nullopt);
    // The answer is queued before the trigger because the dialog runs inside it. With nullopt no
    // file is chosen, so the command ends there and the test reads the folder the dialog was
    // offered.
    Action(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(Scripted::FileDialogs().back().initialDir, "");

    ASSERT_EQ(frame->OpenDocumentFile(sheet), CMainFrame::OpenResult::Opened);
    Scripted::ExpectFileDialog(std::nullopt);
    Action(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(Scripted::FileDialogs().back().initialDir, folder);
    Scripted::ExpectFileDialog(std::nullopt);
    Action(ID_FILE_SAVE_AS)->trigger();
    EXPECT_EQ(Scripted::FileDialogs().back().initialDir, folder);

    // A new sheet has no folder: the last one opened is offered, also after a restart.
    Action(ID_FILE_NEW)->trigger();
    // The old frame is destroyed before the next one is built, so the new frame can know the
    // folder only from what outlived the old one.
    frame.reset();
    frame = std::make_unique<RecordingFrame>();
    ASSERT_TRUE(frame->OnNewDocumentAtStart());
    Scripted::ExpectFileDialog(std::nullopt);
    Action(ID_FILE_SAVE_AS)->trigger();
    EXPECT_EQ(Scripted::FileDialogs().back().initialDir, folder);
    Scripted::ExpectFileDialog(std::nullopt);
    Action(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(Scripted::FileDialogs().back().initialDir, folder);
}

// Saving as b/zweit.mrk makes b the current sheet's folder, but it does not count as opening.
// After New there is no current folder, and the offer falls back to a, where the last opened sheet
// lies.
TEST_F(FrameTest, SavedSheetMovesTheOpenFolderOnlyWhileItIsTheCurrentOne) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("a"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("b"));
    const QString opened = WriteFile("a/erst.mrk", kSheet);
    ASSERT_EQ(frame->OpenDocumentFile(opened), CMainFrame::OpenResult::Opened);
    Scripted::ExpectFileDialog(Path("b/zweit.mrk"));
    Action(ID_FILE_SAVE_AS)->trigger();
    Scripted::ExpectFileDialog(std::nullopt);
    Action(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(Scripted::FileDialogs().back().initialDir, QFileInfo(Path("b/zweit.mrk")).absolutePath());
    Action(ID_FILE_NEW)->trigger();
    Scripted::ExpectFileDialog(std::nullopt);
    Action(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(Scripted::FileDialogs().back().initialDir, QFileInfo(opened).absolutePath());
}

TEST_F(FrameTest, CompareCommandSitsInTheToolsMenuAfterTheImport) {
    Action(ID_TOOLS_COMPARE_SOLUTIONS)->trigger();
    EXPECT_EQ(frame->commands.back(), ID_TOOLS_COMPARE_SOLUTIONS);
    const QList<QAction*> tools = frame->GetMenu(1)->actions();
    const qsizetype at = tools.indexOf(Action(ID_TOOLS_IMPORT_SOLUTIONS));
    // indexOf gives -1 for a missing entry, and at + 1 would then look at the first entry of the
    // menu. Past the end, value() gives a null pointer, so a missing neighbour fails the
    // comparison instead of reading outside the list.
    ASSERT_GE(at, 0);
    EXPECT_EQ(tools.value(at + 1), Action(ID_TOOLS_COMPARE_SOLUTIONS));
}
} // namespace
