// New, Open, Save, Save As, recent files, dropping files and closing, with scripted boxes and dialogs.
#include "FrameFixture.h"
#include "support/CaseName.h"

#include "base/SaveLock.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <chrono>
#include <fcntl.h>
#include <thread>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {
// A sheet is three strings, answers, solutions and comment, each a length byte followed by that
// many characters. The size is passed because the literal contains NULs. Three zeros make an empty
// sheet.
const QByteArray kEmptySheet("\x00\x00\x00", 3);
// 3 + "ABC", 3 + "ABD" and 4 + "Test" make 4 + 4 + 5 = 13 bytes. The literal is split after each
// length because a hex escape takes in every hex digit that follows: "\x03ABC" in one piece would
// be a single escape.
const QByteArray kSheetABC("\x03"
                           "ABC"
                           "\x03"
                           "ABD"
                           "\x04"
                           "Test",
                           13);

// Returns a null string for a widget that is no QLineEdit, so comparing it with the expected text
// fails instead of crashing.
QString FieldText(QWidget* w) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    return edit ? edit->text() : QString();
}

TEST_F(FrameTest, StartsWithAnUntitledEmptySheet) {
    EXPECT_EQ(Title(), "Unbenannt - MarkReckon");
    EXPECT_FALSE(Doc()->IsModified());
    // With nothing changed there is nothing to save, but Save As stays available to give the empty
    // sheet a file.
    EXPECT_FALSE(Action(ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(Action(ID_FILE_SAVE_AS)->isEnabled());
}

TEST_F(FrameTest, SaveIsEnabledExactlyWhileModified) {
    // The toolbar's own button is looked up as well, so the test sees what the user sees and not
    // only the state of the action behind it.
    QToolButton* button =
        qobject_cast<QToolButton*>(frame->GetToolBar()->widgetForAction(Action(ID_FILE_SAVE)));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    // The first keystroke in the form.
    Field(IDC_ANSWERS)->setFocus();
    // A real key event to the field, so the whole way from the form to the document's modified
    // flag and the title is covered.
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_A);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Action(ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(Title(), "Unbenannt* - MarkReckon");

    Scripted::ExpectFileDialog(Path("neu.mrk"));
    // Untitled, so Ctrl+S leads to the dialog prepared above. The file then holds 01 'A' 00 00:
    // one answer, no solutions, no comment.
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Read(Path("neu.mrk")), QByteArray("\x01"
                                                "A"
                                                "\x00\x00",
                                                4));
    EXPECT_FALSE(Action(ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(Title(), "neu.mrk - MarkReckon");
}

TEST_F(FrameTest, SaveOfANewSheetAsksForTheNameAndWritesIt) {
    Change("");
    // The answer is queued before the command runs, because the dialog is asked for inside
    // trigger().
    Scripted::ExpectFileDialog(Path("leer.mrk"));
    Action(ID_FILE_SAVE)->trigger();
    ASSERT_EQ(Scripted::FileDialogs().size(), 1u);
    const FileDialogRequest& r = Scripted::FileDialogs()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.title, "Speichern unter");
    EXPECT_EQ(r.defaultExt, "mrk");
    // The suggestion is the title of the untitled sheet plus the default extension.
    EXPECT_EQ(r.fileName, "Unbenannt.mrk");
    EXPECT_TRUE(r.filter.startsWith("MarkReckon-Dokument (*.mrk)|*.mrk|")) << r.filter.toStdString();
    // A sheet of three empty strings is still written in full, as its three length bytes.
    EXPECT_EQ(Read(Path("leer.mrk")), kEmptySheet);
    EXPECT_FALSE(Doc()->IsModified());
    // Saving under a new name enters the file in the recent list, just as opening does.
    EXPECT_EQ(GetRecentFiles(), QStringList{Path("leer.mrk")});

    // Save of a titled sheet asks nothing.
    Change("AB");
    // No dialog is scripted for this save. The file becomes 02 'A' 'B' 00 00, five bytes.
    Action(ID_FILE_SAVE)->trigger();
    EXPECT_EQ(Read(Path("leer.mrk")), QByteArray("\x02"
                                                 "AB"
                                                 "\x00\x00",
                                                 5));
}

TEST_F(FrameTest, SaveAsWritesANewFileAndKeepsTheOld) {
    QString first = WriteFile("erst.mrk", kSheetABC);
    ASSERT_EQ(frame->OpenDocumentFile(first), CMainFrame::OpenResult::Opened);
    Scripted::ExpectFileDialog(Path("zweit.mrk"));
    Action(ID_FILE_SAVE_AS)->trigger();
    // Save As suggests the full path of the current file, not just its name.
    EXPECT_EQ(Scripted::FileDialogs().back().fileName, first);
    EXPECT_EQ(Read(Path("zweit.mrk")), kSheetABC);
    EXPECT_EQ(Title(), "zweit.mrk - MarkReckon");
    // After Save As the document belongs to the new file; a plain Save would go there and leave
    // erst.mrk alone.
    EXPECT_EQ(Doc()->GetPathName(), Path("zweit.mrk"));

    Scripted::ExpectFileDialog(std::nullopt); // cancelled: nothing happens
    Action(ID_FILE_SAVE_AS)->trigger();
    EXPECT_EQ(Title(), "zweit.mrk - MarkReckon");
    EXPECT_TRUE(Scripted::Boxes().empty());
}

// A text file of answers, "1. A\n2. B\n...": 648 bytes that read as three strings and more.
QByteArray AnswerList(int questions) {
    QByteArray text;
    // Lines take 5 bytes for questions 1 to 9, 6 for 10 to 99 and 7 from 100 on. For 108 questions
    // that is 9 × 5 + 90 × 6 + 9 × 7 = 648. The letters repeat from A to E.
    for (int q = 1; q <= questions; ++q)
        text += QByteArray::number(q) + ". " + "ABCDE"[(q - 1) % 5] + "\n";
    return text;
}

// A file this program did not write is shown as read, said so once, and never saved over unasked.
TEST_F(FrameTest, FileOfAnotherProgramIsSaidOnceAndItsFirstSaveAsksForAName) {
    const QByteArray text = AnswerList(108);
    // The numbers further down depend on this exact text, so a changed AnswerList stops the test
    // here.
    ASSERT_EQ(text.size(), 648);
    const QString path = WriteFile("loesungen.txt", text);
    Scripted::ExpectFileDialog(path);
    Scripted::ExpectBox(IDOK);
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_O, Qt::ControlModifier);
    // Checked with ASSERT, because the next statement reads the first box.
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(
        Scripted::Boxes()[0].text,
        "Die Datei „" + QDir::toNativeSeparators(path).toStdString() +
            "“ ist kein Antwortbogen, wie MarkReckon ihn speichert: Hinter dem Kommentar stehen noch "
            "weitere Daten.\nDu siehst, was sich daraus lesen lässt. Damit die Datei nicht überschrieben "
            "wird, fragt dich das erste Speichern nach einem neuen Namen.");
    EXPECT_EQ(Doc()->m_data.m_strAnswers.size(), 49u);

    // One typed letter, then Ctrl+S: the name is asked for; cancelled, nothing is written.
    Field(IDC_ANSWERS)->setFocus();
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_A);
    ASSERT_TRUE(Doc()->IsModified());
    Scripted::ExpectFileDialog(std::nullopt);
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_S, Qt::ControlModifier);
    // The cancelled dialog must leave both sides alone: the text file keeps its bytes and the
    // sheet stays modified, so nothing typed is lost.
    EXPECT_EQ(Read(path), text);
    EXPECT_TRUE(Doc()->IsModified());

    EXPECT_EQ(Scripted::FileDialogs().back().fileName, Path("loesungen.mrk")) << "a sheet beside it";
    Scripted::ExpectFileDialog(Path("bogen.mrk"));
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Read(path), text);
    // Three length bytes, 49 answers plus the typed one, 10 solutions and 66 characters of
    // comment. The 520 bytes behind the comment are not carried over into the new file.
    EXPECT_EQ(Read(Path("bogen.mrk")).size(), 3 + 50 + 10 + 66);
    EXPECT_EQ(Title(), "bogen.mrk - MarkReckon");
    // From now on the file is the program's own: Save asks nothing.
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_B);
    // No dialog is scripted any more: bogen.mrk was written by the program, so the second letter
    // goes straight into it and the file grows by one byte.
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Read(Path("bogen.mrk")).size(), 3 + 51 + 10 + 66);
    // Still the one box from the opening; neither save repeated the message.
    EXPECT_EQ(Scripted::Boxes().size(), 1u);
}

// Control characters in a string: said the same way; the other roads of opening say it too.
TEST_F(FrameTest, ControlCharactersAreSaidOnEveryRoadOfOpening) {
    // Two empty strings and a comment of three characters with a tab in the middle. The structure
    // is complete, so only the control character is left to report.
    const QString path = WriteFile("tab.mrk", QByteArray("\x00\x00\x03"
                                                         "a\tb",
                                                         6));
    // OpenDocumentFile opens without a message, while OpenDocumentFileForUser tells the user what
    // is odd about the file. Code that opens for a person at the window needs the second one.
    ASSERT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Opened) << "no word when printing";
    EXPECT_TRUE(Scripted::Boxes().empty());
    Scripted::ExpectBox(IDOK);
    ASSERT_EQ(frame->OpenDocumentFileForUser(path), CMainFrame::OpenResult::Opened);
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_NE(Scripted::Boxes()[0].text.find("Sie enthält Steuerzeichen."), std::string::npos);
    Scripted::ExpectBox(IDOK);
    // Index 0 is the newest recent file, here tab.mrk from the openings above. The second box
    // shows that this way reports as well.
    frame->OnFileMru(0);
    EXPECT_EQ(Scripted::Boxes().size(), 2u);
    // A sheet of this program's own says nothing.
    ASSERT_EQ(frame->OpenDocumentFileForUser(WriteFile("own.mrk", kSheetABC)),
              CMainFrame::OpenResult::Opened);
    EXPECT_EQ(Scripted::Boxes().size(), 2u);
}

// 16-bit characters that a sheet cannot hold (Cyrillic) would be saved as '?': said on opening,
// and the first save asks for a name.
TEST_F(FrameTest, WideCharactersASheetCannotHoldAreSaidAndNotSavedOver) {
    // After two strings of one character comes the comment in 16-bit form: FF FE FF as a mark, 02
    // as the number of characters, then 3A 04 and 30 04, which are U+043A and U+0430 with the low
    // byte first. 2 + 2 + 4 + 4 = 12 bytes. The literal is broken before A and B so that these
    // letters are not read as part of the hex escape.
    const QByteArray bytes("\x01"
                           "A\x01"
                           "B\xFF\xFE\xFF\x02\x3A\x04\x30\x04",
                           12);
    const QString path = WriteFile("breit.mrk", bytes);
    Scripted::ExpectBox(IDOK);
    ASSERT_EQ(frame->OpenDocumentFileForUser(path), CMainFrame::OpenResult::Opened);
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_NE(Scripted::Boxes()[0].text.find("Sie enthält Zeichen, die ein Antwortbogen nicht fassen kann; "
                                             "sie erscheinen hier als „?“."),
              std::string::npos)
        << Scripted::Boxes()[0].text;
    // One question mark for each character that could not be held.
    EXPECT_EQ(Doc()->m_data.m_strComment, "??");
    Field(IDC_ANSWERS)->setFocus();
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_C);
    // Cancelling the name dialog is what shows that the first save did not go straight to
    // breit.mrk, where the two characters would have been lost.
    Scripted::ExpectFileDialog(std::nullopt);
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Read(path), bytes) << "the file keeps its characters";
    EXPECT_TRUE(Doc()->IsModified());
}

#ifndef _WIN32 // a Windows name is UTF-16, never stray bytes
// A Latin-1 name (the byte E4): Qt's file dialog shows it with U+FFFD, and Open, Save and Save As
// reach the file of that very name.
TEST_F(FrameTest, NamesThatAreNoUtf8AreOpenedAndSavedUnderTheirOwnBytes) {
    // Paths are kept as bytes throughout this test, because a QString made from such a name by
    // fromUtf8 can no longer lead back to the file.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/";
    const QByteArray raw = folder + "lat1-\xE4.mrk";
    // Opens with the system call, which takes the bytes of the name as they are. AutoCloseHandle
    // hands the descriptor to the QFile, which closes it on leaving the lambda. An ASSERT in here
    // returns from the lambda only, not from the test.
    const auto writeRaw = [](const QByteArray& path, const QByteArray& bytes) {
        QFile file;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(bytes);
    };
    const auto readRaw = [](const QByteArray& path) {
        QFile file;
        const int fd = ::open(path.constData(), O_RDONLY);
        // A missing file gives a text of its own, so it cannot be mistaken for an empty file.
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray("(fehlt)");
        return file.readAll();
    };
    writeRaw(raw, kSheetABC);
    // fromUtf8 replaces the byte E4 with U+FFFD. The frame therefore receives a name that no file
    // has and must find the real one from it.
    Scripted::ExpectFileDialog(QString::fromUtf8(raw)); // as Qt shows it
    frame->OnFileOpen();
    EXPECT_TRUE(Scripted::Boxes().empty()) << Scripted::Boxes()[0].text;
    EXPECT_EQ(Doc()->m_data.m_strAnswers, "ABC");

    Field(IDC_ANSWERS)->setFocus();
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_D);
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Doc()->IsModified());
    // The typed D stands in front of the old answers, so the string has grown to four characters:
    // 04 followed by "DABC".
    EXPECT_EQ(readRaw(raw).left(5), QByteArray("\x04"
                                               "DABC"))
        << "the typed letter saved";

    // Save As over another such file, chosen in the dialog.
    const QByteArray other = folder + "zweit-\xFC.mrk";
    writeRaw(other, QByteArray("\x00\x00\x00", 3));
    Scripted::ExpectFileDialog(QString::fromUtf8(other));
    frame->OnFileSaveAs();
    // Both files are read by their raw names, so equal contents mean that Save As replaced the
    // file that was chosen.
    EXPECT_EQ(readRaw(other), readRaw(raw));
    // EF BF BD is U+FFFD in UTF-8. Neither save may have created a second file under the name as
    // displayed.
    EXPECT_NE(::access((folder + "lat1-\xEF\xBF\xBD.mrk").constData(), F_OK), 0);
    EXPECT_NE(::access((folder + "zweit-\xEF\xBF\xBD.mrk").constData(), F_OK), 0);
    ::unlink(raw.constData());
    ::unlink(other.constData());
}
#endif

// Another program changed the file since it was read: Save asks before it writes over it.
TEST_F(FrameTest, FileChangedOnDiskIsNotOverwrittenUnasked) {
    // The other program's version, 2 "EE", 0 and 5 "fremd": ten bytes, so its size differs from
    // the 13 that were read.
    const QByteArray theirs("\x02"
                            "EE"
                            "\x00\x05"
                            "fremd",
                            10);
    // What a save of the changed sheet must produce: 5 + 4 + 5 = 14 bytes, with the solutions and
    // the comment taken over from the opened file.
    const QByteArray ours("\x04"
                          "ABCD"
                          "\x03"
                          "ABD"
                          "\x04"
                          "Test",
                          14);
    // Yes writes over the other program's version, No goes on to Save As, and Cancel writes
    // nothing anywhere.
    const struct {
        int answer;
        bool overwritten;
        bool savedElsewhere;
    } cases[] = {{IDYES, true, false}, {IDNO, false, true}, {IDCANCEL, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every round starts from the same files; without this, what one answer left behind would
        // decide the checks of the next.
        const QString path = WriteFile("bogen.mrk", kSheetABC);
        QFile::remove(Path("anders.mrk"));
        ASSERT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Opened);
        Change("ABCD");
        // Has to come after the opening: the document remembers the file as it was read, and only
        // a later change counts as another program's.
        WriteFile("bogen.mrk", theirs); // the other program
        Scripted::ExpectBox(c.answer);
        if (c.savedElsewhere)
            Scripted::ExpectFileDialog(Path("anders.mrk"));
        const BOOL saved = frame->OnFileSave();
        ASSERT_EQ(Scripted::Boxes().size(), 1u);
        // A question mark here, while the question about unsaved changes carries an exclamation
        // mark.
        EXPECT_EQ(Scripted::Boxes()[0].style, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        EXPECT_NE(Scripted::Boxes()[0].text.find("von einem anderen Programm geändert"), std::string::npos);
        EXPECT_EQ(Read(path), c.overwritten ? ours : theirs);
        EXPECT_EQ(Read(Path("anders.mrk")), c.savedElsewhere ? ours : QByteArray());
        // BOOL is an integer, so it is reduced to a bool before the comparison. Saving elsewhere
        // counts as success; only Cancel makes the save fail and leaves the sheet modified.
        EXPECT_EQ(saved != FALSE, c.answer != IDCANCEL);
        EXPECT_EQ(Doc()->IsModified() != FALSE, c.answer == IDCANCEL);
        // Empties the record, so that the count of one in the next round and the empty check below
        // refer to new boxes only.
        Scripted::TakeBoxes();
        if (c.answer != IDCANCEL) {
            // What was just saved is the file as it stands: the next save asks nothing.
            Change("ABCD");
            EXPECT_TRUE(frame->OnFileSave());
            EXPECT_TRUE(Scripted::Boxes().empty());
        }
    }
}

// Same size, another modification time: still another writer's file.
TEST_F(FrameTest, NewerFileOfTheSameSizeIsAskedAbout) {
    const QString path = WriteFile("bogen.mrk", kSheetABC);
    ASSERT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Opened);
    // The text stays as it was, but the sheet now counts as modified, so there is something to
    // save while the size remains 13 bytes.
    Change("ABC");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Only the time moves, by three seconds. The inner block closes the file again before the
        // save looks at it.
        ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(3),
                                  QFileDevice::FileModificationTime));
    }
    Scripted::ExpectBox(IDCANCEL);
    EXPECT_FALSE(frame->OnFileSave());
    EXPECT_TRUE(Doc()->IsModified());
    // Closing still asks, and keeps the window when that save is cancelled.
    Scripted::ExpectBox(IDYES);
    Scripted::ExpectBox(IDCANCEL);
    EXPECT_FALSE(frame->SaveModified());
    // One box from the first save and two from closing.
    EXPECT_EQ(Scripted::Boxes().size(), 3u);
}

TEST_F(FrameTest, OpenShowsTheSheetInTheForm) {
    QString path = WriteFile("bogen.mrk", kSheetABC);
    Scripted::ExpectFileDialog(path);
    QTest::keyClick(Field(IDC_ANSWERS), Qt::Key_O, Qt::ControlModifier);
    const FileDialogRequest& r = Scripted::FileDialogs().at(0);
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.title, "Öffnen");
    EXPECT_TRUE(r.filter.startsWith("MarkReckon-Dokument (*.mrk)|*.mrk|"));
    // The document is checked first and the form's fields after it, so a sheet that loads but does
    // not reach the window is noticed.
    EXPECT_EQ(Doc()->m_data.m_strAnswers, "ABC");
    EXPECT_EQ(Doc()->m_data.m_strSolutions, "ABD");
    EXPECT_EQ(Doc()->m_data.m_strComment, "Test");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Title(), "bogen.mrk - MarkReckon");
    EXPECT_EQ(FieldText(Field(IDC_ANSWERS)), "ABC");
    EXPECT_EQ(FieldText(Field(IDC_SOLUTIONS)), "ABD");
    EXPECT_EQ(FieldText(Field(IDC_COMMENT)), "Test");
    EXPECT_EQ(GetRecentFiles(), QStringList{path});
}

TEST_F(FrameTest, NewAsksForAModifiedSheetAndEmptiesIt) {
    ASSERT_EQ(frame->OpenDocumentFile(WriteFile("bogen.mrk", kSheetABC)), CMainFrame::OpenResult::Opened);
    Change("ABCD");
    Scripted::ExpectBox(IDCANCEL);
    Action(ID_FILE_NEW)->trigger();
    // Cancel stops the command before anything is emptied; text, title and star remain.
    EXPECT_EQ(Doc()->m_data.m_strAnswers, "ABCD");
    EXPECT_EQ(Title(), "bogen.mrk* - MarkReckon");

    Scripted::ExpectBox(IDNO);
    Action(ID_FILE_NEW)->trigger();
    // The record keeps growing, so the second question is at index 1.
    ASSERT_EQ(Scripted::Boxes().size(), 2u);
    EXPECT_EQ(Scripted::Boxes()[1].style, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    EXPECT_NE(Scripted::Boxes()[1].text.find("bogen.mrk"), std::string::npos);
    EXPECT_EQ(Doc()->m_data.m_strAnswers, "");
    EXPECT_EQ(Doc()->m_data.m_strComment, "");
    EXPECT_EQ(Title(), "Unbenannt - MarkReckon");
    EXPECT_EQ(FieldText(Field(IDC_ANSWERS)), "");
    EXPECT_EQ(FieldText(Field(IDC_COMMENT)), "");
    // No throws the changes away: the file still has "ABC" and not the "ABCD" of the sheet.
    EXPECT_EQ(Read(Path("bogen.mrk")), kSheetABC);
}

// With create the file is written from bytes, with directory a folder takes its name, and with
// neither the path does not exist.
struct BadFile {
    const char* name;
    QByteArray bytes; // empty name part: not created
    bool create;
    bool directory;
};

// GoogleTest uses this to name the case in messages instead of dumping the structure.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class FailedOpenTest : public FrameTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(FailedOpenTest, KeepsTheSheetAndSaysWhy) {
    ASSERT_EQ(frame->OpenDocumentFile(WriteFile("gut.mrk", kSheetABC)), CMainFrame::OpenResult::Opened);
    // The changed sheet is what a failed opening could destroy, so its text differs from the file
    // as well as from an empty sheet.
    Change("ABCDE");
    QString bad = Path(GetParam().name);
    if (GetParam().create)
        WriteFile(GetParam().name, GetParam().bytes);
    if (GetParam().directory)
        QDir().mkpath(bad);

    // The dialog comes first, then the question about the changes, and the error last, because the
    // chosen file is read only after the question is settled.
    Scripted::ExpectFileDialog(bad);
    Scripted::ExpectBox(IDNO); // do not save the changes first
    Scripted::ExpectBox(IDOK); // the error
    Action(ID_FILE_OPEN)->trigger();
    ASSERT_EQ(Scripted::Boxes().size(), 2u);
    const Scripted::Box& error = Scripted::Boxes()[1];
    EXPECT_EQ(error.style, MB_ICONSTOP | MB_OK);
    EXPECT_EQ(error.caption, "Fehler");
    EXPECT_NE(error.text.find(GetParam().name), std::string::npos) << error.text;
    EXPECT_NE(error.text.find("kann nicht geöffnet werden"), std::string::npos) << error.text;
    // No to saving does not empty the sheet yet. The old contents, the modified flag and the title
    // go only once a new file has been read successfully.
    EXPECT_EQ(Doc()->m_data.m_strAnswers, "ABCDE");
    EXPECT_EQ(Doc()->m_data.m_strSolutions, "ABD");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Title(), "gut.mrk* - MarkReckon");
    // The path that failed is not entered in the recent list.
    EXPECT_EQ(GetRecentFiles(), QStringList{Path("gut.mrk")});
}

INSTANTIATE_TEST_SUITE_P(Files, FailedOpenTest,
                         ::testing::Values(BadFile{"fehlt.mrk", {}, false, false},
                                           BadFile{"kurz.mrk", QByteArray("\x00\x00", 2), true, false},
                                           BadFile{"abgebrochen.mrk",
                                                   QByteArray("\x05"
                                                              "AB",
                                                              3),
                                                   true, false},
                                           BadFile{"ordner.mrk", {}, false, true}),
                         [](const ::testing::TestParamInfo<BadFile>& c) {
                             // GoogleTest accepts only letters, digits and underscores in the name
                             // of a case, and these names contain a full stop.
                             return CaseNamePart(c.param.name);
                         });

// Another writer (here the test) holds the sheet's lock: Save waits for it, and saves once it is
// free; the command line's writers wait for the window the same way.
TEST_F(FrameTest, SaveWaitsForAnotherWritersLock) {
    const QString path = WriteFile("bogen.mrk", kSheetABC);
    ASSERT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Opened);
    Change("ABCD");
    // Takes the same lock that the frame's save needs. Acquire() succeeds here because nobody is
    // saving yet.
    CSaveLock other(path);
    ASSERT_TRUE(other.Acquire());
    // The save blocks the test's thread, so a second thread has to let go of the lock. It uses the
    // lock by reference and therefore must be joined before the lock goes out of scope.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        other.Release();
    });
    QElapsedTimer clock;
    clock.start();
    const BOOL saved = frame->OnFileSave();
    // Joined before the checks; a std::thread destroyed while still joinable would end the whole
    // program.
    release.join();
    EXPECT_TRUE(saved);
    // Lower than the 700 ms of the thread, since the clock starts after the thread and part of its
    // sleep may already be over.
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_TRUE(Scripted::Boxes().empty());
    EXPECT_EQ(Read(path).left(5), QByteArray("\x04"
                                             "ABCD",
                                             5));
    // The lock is a hidden file beside the sheet; after the save none is left.
    EXPECT_FALSE(QFileInfo::exists(Path(".bogen.mrk.lock")));
}

// A lock held past the wait: the box names the holder, nothing is written, the sheet stays
// modified.
TEST_F(FrameTest, SaveGivesUpOnALockHeldTooLong) {
    const QString path = WriteFile("bogen.mrk", kSheetABC);
    ASSERT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Opened);
    Change("ABCD");
    // Never released in this test before the save returns, so the wait must run out by itself.
    CSaveLock other(path);
    ASSERT_TRUE(other.Acquire());
    Scripted::ExpectBox(IDOK);
    EXPECT_FALSE(frame->OnFileSave());
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONSTOP | MB_OK);
    const QString text = QString::fromStdString(Scripted::Boxes()[0].text);
    EXPECT_TRUE(text.contains("wird gerade von einem anderen Programm gespeichert")) << text.toStdString();
    // The holder is this very process, so the box has to show the test's own process number.
    EXPECT_TRUE(text.contains(QStringLiteral("Prozess %1").arg(QCoreApplication::applicationPid())))
        << text.toStdString();
    EXPECT_EQ(Read(path), kSheetABC);
    EXPECT_TRUE(Doc()->IsModified());
}

#ifndef _WIN32 // Windows limits the whole path (MAX_PATH), not the name
// A name of 255 bytes saves: the temporary file's name is the shorter one.
TEST_F(FrameTest, SaveAsTakesANameOfTheLongestLength) {
    Change("ABC");
    // 251 letters and ".mrk" make 255 bytes, one for each character. A temporary name made by
    // adding to this one would be too long for the file system.
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".mrk");
    Scripted::ExpectFileDialog(Path(name));
    EXPECT_TRUE(frame->OnFileSaveAs());
    EXPECT_TRUE(Scripted::Boxes().empty());
    EXPECT_EQ(Read(Path(name)), QByteArray("\x03"
                                           "ABC"
                                           "\x00\x00",
                                           6));
    // One file in the folder, hidden ones included: neither a temporary file nor a lock remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
#endif

TEST_F(FrameTest, FailedSaveKeepsTheSheetModified) {
    Change("ABC");
    // The folder does not exist and saving does not create it, so the write must fail after the
    // name was accepted.
    Scripted::ExpectFileDialog(Path("gibt-es-nicht/x.mrk"));
    Scripted::ExpectBox(IDOK);
    Action(ID_FILE_SAVE)->trigger();
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].style, MB_ICONSTOP | MB_OK);
    EXPECT_NE(Scripted::Boxes()[0].text.find("kann nicht gespeichert werden"), std::string::npos);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Action(ID_FILE_SAVE)->isEnabled());
    // The new name is taken over only once the file is written; after a failure the sheet is still
    // untitled and the recent list stays empty.
    EXPECT_EQ(Title(), "Unbenannt* - MarkReckon");
    EXPECT_TRUE(GetRecentFiles().isEmpty());
}

// closes says whether the window goes away, saved whether the file gets the change. Cancel has
// neither, No only the first.
struct CloseCase {
    const char* name;
    int answer;
    bool closes;
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveQuestionTest : public FrameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SaveQuestionTest, OnClosingTheWindow) {
    QString path = WriteFile("bogen.mrk", kEmptySheet);
    ASSERT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Opened);
    Change("ABC");
    Scripted::ExpectBox(GetParam().answer);
    // close() returns whether the window accepted being closed, so a cancelled question gives
    // false.
    EXPECT_EQ(frame->close(), GetParam().closes);
    ASSERT_EQ(Scripted::Boxes().size(), 1u);
    EXPECT_EQ(Scripted::Boxes()[0].caption, "MarkReckon");
    EXPECT_EQ(frame->isVisible(), !GetParam().closes);
    EXPECT_EQ(Read(path), GetParam().saved ? QByteArray("\x03"
                                                        "ABC"
                                                        "\x00\x00",
                                                        6)
                                           : kEmptySheet);
    // After No the document still counts as modified although the window is closed: the changes
    // were neither saved nor reset.
    EXPECT_EQ(Doc()->IsModified(), GetParam().saved ? FALSE : TRUE);
}

// The same three answers through the Exit command. It returns nothing, so the outcome is read from
// the window's visibility.
TEST_P(SaveQuestionTest, OnExit) {
    QString path = WriteFile("bogen.mrk", kEmptySheet);
    ASSERT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Opened);
    Change("ABC");
    Scripted::ExpectBox(GetParam().answer);
    Action(ID_APP_EXIT)->trigger();
    EXPECT_EQ(frame->isVisible(), !GetParam().closes);
    EXPECT_EQ(Read(path), GetParam().saved ? QByteArray("\x03"
                                                        "ABC"
                                                        "\x00\x00",
                                                        6)
                                           : kEmptySheet);
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestionTest,
                         ::testing::Values(CloseCase{"Ja", IDYES, true, true},
                                           CloseCase{"Nein", IDNO, true, false},
                                           CloseCase{"Abbrechen", IDCANCEL, false, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(FrameTest, YesWhoseSaveFailsKeepsTheWindowAndTheChanges) {
    QDir().mkpath(Path("ordner"));
    QString path = WriteFile("ordner/bogen.mrk", kEmptySheet);
    ASSERT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Opened);
    Change("ABC");
    // The folder goes after the opening, so the sheet has a valid path but Save can no longer
    // write there.
    QDir(Path("ordner")).removeRecursively();
    Scripted::ExpectBox(IDYES);
    Scripted::ExpectBox(IDOK); // the error
    // A failed save counts like Cancel. Closing anyway would lose the only copy of the changes.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(Scripted::Boxes().at(1).style, MB_ICONSTOP | MB_OK);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->m_data.m_strAnswers, "ABC");
}

TEST_F(FrameTest, UnchangedSheetClosesWithoutAQuestion) {
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(Scripted::Boxes().empty());
}

// Yes on an untitled sheet leads to the name dialog, and cancelling that means nothing was saved,
// so the window must stay.
TEST_F(FrameTest, YesOnAnUntitledSheetThatIsNotSavedKeepsTheWindow) {
    Change("A");
    Scripted::ExpectBox(IDYES);
    Scripted::ExpectFileDialog(std::nullopt);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(Doc()->IsModified());
}

// Recent entries are brought up to date when the menu is about to show, so the signal is sent by
// hand first. The entries are recognised by their text, "&" and a digit as in "&1 ...", which
// leaves out the other commands.
QStringList MruTexts(RecordingFrame* frame) {
    emit frame->GetMenu(0)->aboutToShow();
    QStringList texts;
    for (QAction* a : frame->GetMenu(0)->actions())
        if (a->isVisible() && a->text().startsWith('&') && a->text().at(1).isDigit())
            texts << a->text();
    return texts;
}

TEST_F(FrameTest, RecentFilesKeepTheLastFourNewestFirst) {
    // The disabled entry shown while there are no recent files. It is found by its text and must
    // disappear as soon as the first real entry exists.
    QAction* placeholder = nullptr;
    for (QAction* a : frame->GetMenu(0)->actions())
        if (a->text() == "Letzte Datei")
            placeholder = a;
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(placeholder->isEnabled());

    QStringList names = {"a.mrk", "b.mrk", "c.mrk", "d.mrk", "e.mrk"};
    for (const QString& n : names)
        ASSERT_EQ(frame->OpenDocumentFile(WriteFile(n, kSheetABC)), CMainFrame::OpenResult::Opened);
    QStringList texts = MruTexts(frame.get());
    ASSERT_EQ(texts.size(), 4);
    EXPECT_FALSE(placeholder->isVisible());
    // Newest first: i = 0 pairs with names[4], e.mrk, and i = 3 with names[1], b.mrk. The oldest,
    // a.mrk, was pushed out by the fifth opening.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(texts[i].startsWith(QStringLiteral("&%1 ").arg(i + 1))) << texts[i].toStdString();
        EXPECT_TRUE(texts[i].endsWith(names[4 - i])) << texts[i].toStdString();
    }

    // Choosing one opens it and moves it to the top.
    frame->GetAction(ID_FILE_MRU_FILE1 + 3)->trigger();
    // The fourth entry was b.mrk.
    EXPECT_EQ(Doc()->GetPathName(), Path("b.mrk"));
    EXPECT_TRUE(MruTexts(frame.get())[0].endsWith("b.mrk"));

    // Kept in the settings store for the next start.
    frame.reset();
    frame = std::make_unique<RecordingFrame>();
    // A fresh frame has opened nothing itself, so its four entries can only come from what the
    // first one stored.
    frame->OnNewDocumentAtStart();
    EXPECT_EQ(MruTexts(frame.get()).size(), 4);
}

TEST_F(FrameTest, ARecentFileThatIsGoneIsReportedAndDropped) {
    QString gone = WriteFile("weg.mrk", kSheetABC);
    ASSERT_EQ(frame->OpenDocumentFile(gone), CMainFrame::OpenResult::Opened);
    ASSERT_EQ(frame->OpenDocumentFile(WriteFile("da.mrk", kSheetABC)), CMainFrame::OpenResult::Opened);
    QFile::remove(gone);
    // Updates the menu, so that the entry triggered below stands for the current list.
    MruTexts(frame.get());
    Scripted::ExpectBox(IDOK);
    // The second entry: da.mrk was opened last and holds the first place, weg.mrk comes after it.
    frame->GetAction(ID_FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(Scripted::Boxes().at(0).style, MB_ICONSTOP | MB_OK);
    EXPECT_EQ(Doc()->GetPathName(), Path("da.mrk"));
    EXPECT_EQ(GetRecentFiles(), QStringList{Path("da.mrk")});
}

// Shown with the system's separators.
TEST(RecentFileMenuText, NumbersShortensAndEscapes) {
    EXPECT_EQ(RecentFileMenuText(0, "/tmp/a.mrk"), QDir::toNativeSeparators("&1 /tmp/a.mrk"));
    // Index 3 is shown as 4. The ampersand of the name is doubled because a single one would mark
    // the next character as the shortcut key.
    EXPECT_EQ(RecentFileMenuText(3, "/tmp/Tom & Jerry.mrk"),
              QDir::toNativeSeparators("&4 /tmp/Tom && Jerry.mrk"));
    QString longPath = "/home/studentin/Dokumente/Studium/Prüfungen/2026/Physikum.mrk";
    QString shown = RecentFileMenuText(1, longPath);
    EXPECT_TRUE(shown.startsWith(QDir::toNativeSeparators("&2 /..."))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QDir::toNativeSeparators("/2026/Physikum.mrk"))) << shown.toStdString();
    // Three characters for "&2 " and at most 40 for the path, which has 61 here. The cut is made
    // in the middle: the root and the last folders with the file name stay.
    EXPECT_LE(shown.size(), 3 + 40);
    // The name alone exceeds the limit, with no folder left to drop; its extension must still be
    // there.
    QString hugeName = "/" + QString(60, 'x') + ".mrk";
    EXPECT_TRUE(RecentFileMenuText(0, hugeName).endsWith(".mrk"));
}

TEST_F(FrameTest, DroppedFileIsOpenedLikeOpen) {
    QString path = WriteFile("gezogen.mrk", kSheetABC);
    Change("X");
    // Carries the path both as a URL and as text, as a file manager may. A line edit accepts
    // dropped text by itself, so without the frame's handling the path would end up in the
    // answers.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path)});
    mime->setText(path);
    QWidget* target = Field(IDC_ANSWERS);
    QPoint pos = target->rect().center();
    QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // The events go to the field and not to the frame, since that is the widget under the pointer.
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Queued after the drop event was sent: the file is opened later from the event loop, not
    // inside the drop. The next line runs that loop until the path appears, for five seconds at
    // most.
    Scripted::ExpectBox(IDNO); // the changed sheet is offered for saving first
    QTRY_COMPARE_WITH_TIMEOUT(Doc()->GetPathName(), path, 5000);
    EXPECT_EQ(Doc()->m_data.m_strAnswers, "ABC");
    EXPECT_EQ(FieldText(target), "ABC"); // the path was not typed into the field
    // The events only point to the data and do not own it.
    delete mime;
}
} // namespace

#ifndef _WIN32 // FIFOs and /dev
#include <sys/stat.h>

namespace {
TEST_F(FrameTest, APipeOrADeviceIsRefusedWithoutWaiting) {
    QString fifo = Path("rohr.mrk");
    // Opening a pipe for reading normally blocks until somebody writes to it, and /dev/zero never
    // comes to an end. Both must be recognised before any reading starts, or this test would hang.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        Scripted::ExpectBox(IDOK);
        EXPECT_EQ(frame->OpenDocumentFile(path), CMainFrame::OpenResult::Failed);
        // Taking the boxes empties the record, so at(0) is the box of the current path in each
        // round.
        EXPECT_NE(Scripted::TakeBoxes().at(0).text.find("keine gewöhnliche Datei"), std::string::npos);
    }
    // Neither attempt touched the untitled sheet.
    EXPECT_EQ(Title(), "Unbenannt - MarkReckon");
}
} // namespace
#endif
