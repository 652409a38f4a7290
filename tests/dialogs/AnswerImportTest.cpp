/*
 * Follows answers from a text file into the answers field: CollectAnswerLetters filters the bytes,
 * GetAnswerFileName asks for the file, and ImportAnswerFile reads it, asks for confirmation and
 * replaces the field's text. File dialogs and message boxes are answered by Scripted, so a test
 * queues the reply before the call and looks at the recorded request afterwards.
 */
#include "ImportTestUtil.h"

#include "base/Text.h"
#include "dialogs/AnswerImport.h"
#include "support/Scripted.h"
#include "widgets/AnswerEdit.h"

#include <QDir>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace importtest;

namespace {
// The whole text of the confirmation box. The number is that of the letters taken, so a file with
// 300 letters asks about 255.
std::string Question(int n) {
    return "Es wurden " + std::to_string(n) +
           " Fragen importiert. Sollen diese jetzt übernommen\nwerden (die bisherigen Daten werden dabei "
           "überschrieben)?";
}

// An answers field as the form has it, counting the content changes it reports to its owner.
struct Field {
    // Only notifications with wParam 1 raise the count; others add 0.
    Field() {
        QObject::connect(&edit, &CAnswerEdit::answerEditNotify,
                         [this](int wParam) { changes += wParam == 1; });
    }
    CAnswerEdit edit;
    int changes = 0;
};
} // namespace

TEST(CollectAnswerLetters, TakesAnswerLettersInOrder) {
    // Lower-case letters are dropped and at most 255 letters are kept. The literal before "C" is
    // split because C is a hex digit and would be read as part of the \xFF escape. "A\0B" gets an
    // explicit length, since a plain C string would end at the zero byte.
    struct Case {
        std::string bytes, expected;
    } cases[] = {
        {"1. A\n2. b\n3. *\n", "A*"},
        {"", ""},
        {"A;B;C,D,E;*", "ABCDE*"},
        {"Ende 1: a, Frage 2: B", "EB"}, // a capital A-E inside a word counts
        {"\xC1\xC2\xC4\x80\xFF"
         "C",
         "C"}, // bytes from 0x80 up are skipped
        {std::string(300, 'E'), std::string(255, 'E')},
        {std::string("A\0B", 3), "AB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectAnswerLetters(c.bytes), c.expected) << c.bytes;
}

TEST(GetAnswerFileName, AsksForATextFile) {
    // Absolute on every system ("/tmp/…" is relative to the drive on Windows).
    const QString chosen = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("antworten.txt"));
    Scripted::ExpectFileDialog(chosen);
    EXPECT_EQ(GetAnswerFileName(), chosen);
    // No value stands for a cancelled dialog, which has to come back as an empty name.
    Scripted::ExpectFileDialog(std::nullopt);
    EXPECT_EQ(GetAnswerFileName(), QString());
    // The first of the two requests recorded above, the one answered with a file.
    const FileDialogRequest& r = Scripted::FileDialogs().front();
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.title, QStringLiteral("Antworten importieren"));
    EXPECT_EQ(r.defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(r.fileName, QStringLiteral("*.txt"));
    EXPECT_EQ(r.flags, 6u);
    EXPECT_EQ(
        r.filter,
        QStringLiteral(
            "Text-Dateien (*.txt)|*.txt|Komma-separierte Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*||"));
    EXPECT_EQ(r.parent, nullptr);
}

// count is the number the box names, letters what the field holds after Yes; here count is the
// length of letters in every case.
struct AnswerFileCase {
    const char* name;
    std::string bytes;
    int count;
    std::string letters;
};

void PrintTo(const AnswerFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportAnswerFileTest : public ::testing::TestWithParam<AnswerFileCase> {};

TEST_P(ImportAnswerFileTest, YesTakesTheLettersAndNoKeepsTheField) {
    const AnswerFileCase& c = GetParam();
    TempFiles files;
    QString path = files.Write("antworten.txt", c.bytes);
    // Each reply gets a fresh field with known text, so the result of one pass cannot hide that of
    // the other.
    for (int answer : {IDNO, IDYES}) {
        Field field;
        field.edit.SetWindowText("EDCBA");
        // Filling the field is not part of the import, so whatever it reported is discarded.
        field.changes = 0;
        Scripted::ExpectBox(answer);
        ImportAnswerFile(path, &field.edit);
        std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, Question(c.count));
        EXPECT_EQ(boxes[0].caption, "Bist du sicher?");
        EXPECT_EQ(boxes[0].style, MB_ICONQUESTION | MB_YESNO);
        if (answer == IDYES) {
            // A file without letters still asks, with 0 in the text, and Yes then empties the
            // field. That counts as one change too.
            EXPECT_EQ(field.edit.GetWindowText(), c.letters);
            EXPECT_EQ(field.changes, 1) << "the change reaches the owner like typing";
        } else {
            EXPECT_EQ(field.edit.GetWindowText(), "EDCBA");
            EXPECT_EQ(field.changes, 0);
        }
    }
}

// Only the first 1024 bytes of a file count. After 1024 dots the letters ABC are out of reach;
// after 1023 dots B is byte 1024 and is taken, while C is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportAnswerFileTest,
    ::testing::Values(AnswerFileCase{"ThreeLines", "1. A\n2. b\n3. *\n", 2, "A*"},
                      AnswerFileCase{"Empty", "", 0, ""},
                      AnswerFileCase{"LettersBeyond1024Bytes", std::string(1024, '.') + "ABC", 0, ""},
                      AnswerFileCase{"LastByteOfTheHead", std::string(1023, '.') + "BC", 1, "B"},
                      AnswerFileCase{"ThreeHundred", std::string(300, 'D'), 255, std::string(255, 'D')},
                      AnswerFileCase{"Csv", "A;B;C;D;E;*;a;b\r\n", 6, "ABCDE*"}),
    [](const ::testing::TestParamInfo<AnswerFileCase>& c) { return std::string(c.param.name); });

TEST(ImportAnswerFile, WhatCannotBeReadGivesTheErrorAndChangesNothing) {
    TempFiles files;
    files.Write("keep.txt", "A");
    // A folder whose name ends in .txt exists but cannot be read as a file.
    QString folder = files.Path("ordner.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList paths = {files.Path("fehlt.txt"), folder};
#ifndef _WIN32 // a FIFO and a device
    QString fifo = files.Path("pipe.txt");
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends. Both have
    // to be refused, or the import would hang instead of showing the error.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    paths << fifo << QStringLiteral("/dev/zero");
#endif
    for (const QString& path : paths) {
        Field field;
        field.edit.SetWindowText("ABC");
        field.changes = 0;
        Scripted::ExpectBox(IDOK);
        ImportAnswerFile(path, &field.edit);
        std::vector<Scripted::Box> boxes = Scripted::TakeBoxes();
        // Exactly one box: after the error no question about importing may follow.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Kann die Datei '" + path.toStdString() + "' nicht öffnen.");
        EXPECT_EQ(boxes[0].caption, "Fehler");
        EXPECT_EQ(boxes[0].style, MB_ICONSTOP | MB_OK);
        EXPECT_EQ(field.edit.GetWindowText(), "ABC");
        EXPECT_EQ(field.changes, 0);
    }
}
