// The framework knows no program: title, strings, settings names, recent-file count and the PDF
// creator are what the program handed in, and nothing before it did.
#include "base/ProgramInfo.h"
#include "base/Document.h"
#include "base/Settings.h"
#include "base/StringTable.h"
#include "print/DC.h"
#include "print/Print.h"
#include "strings/MarkReckonInfo.h"
#include "tests/support/Win1252Bytes.h"

#include "support/ProgramRun.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The ids 7 and 8 are the whole table, so any other id has to give the caller's fallback.
const StringResource kOther[] = {{7, "Anderes Programm"}, {8, "Zweiter Text"}};

// SetProgramInfo changes state that outlives a test, so this fixture puts the program's own
// information back after every test that uses it.
class ProgramInfo : public ::testing::Test {
protected:
    // The program's information is restored first, so the recent files are read and removed under
    // the program's own settings and not under those a test handed in.
    void TearDown() override {
        SetProgramInfo(MarkReckonProgramInfo());
        for (const QString& path : GetRecentFiles())
            RemoveRecentFile(path);
    }
};

TEST_F(ProgramInfo, TitleAndStringsAreTheProgramsOwn) {
    CProgramInfo info;
    info.nTitleId = 7;
    info.pszTitleFallback = "Ersatz";
    info.strings = kOther;
    SetProgramInfo(info);
    EXPECT_EQ(ProgramTitle(), "Anderes Programm");
    EXPECT_EQ(LoadString(8, "fehlt"), "Zweiter Text");
    EXPECT_EQ(LoadString(57344, "fehlt"), "fehlt"); // this program's title is unknown to it

    // With an empty table even id 7, found a moment ago, gives its fallback: nothing of the
    // earlier table stays behind.
    SetProgramInfo({});
    EXPECT_EQ(LoadString(7, "fehlt"), "fehlt");
    SetProgramInfo(MarkReckonProgramInfo());
    EXPECT_EQ(ProgramTitle(), "MarkReckon");
}

// Five files are added in each round, more than either limit, so the list has to be cut to 2 and
// then to 4. The file added last, e.mrk, stands first.
TEST_F(ProgramInfo, RecentFileListHasTheProgramsLength) {
    QTemporaryDir dir;
    for (int count : {2, 4}) {
        CProgramInfo info = MarkReckonProgramInfo();
        info.nRecentFiles = count;
        SetProgramInfo(info);
        for (const char* name : {"a.mrk", "b.mrk", "c.mrk", "d.mrk", "e.mrk"})
            AddRecentFile(dir.filePath(name));
        EXPECT_EQ(GetRecentFiles().size(), count);
        EXPECT_EQ(GetRecentFiles().value(0), dir.filePath("e.mrk"));
    }
}

// The smallest printable host: one page with one word. In MM_TWIPS a unit is 1/1440 inch and y
// grows upwards, so -1000 lies about 0.7 inch below the origin.
class COnePage : public CPrintHost {
public:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(1);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo*) override {
        pDC->SetMapMode(MM_TWIPS);
        pDC->TextOut(1000, -1000, "Seite");
    }
};

TEST_F(ProgramInfo, PdfCreatorIsTheProgramsName) {
    QTemporaryDir dir;
    CProgramInfo info = MarkReckonProgramInfo();
    info.strPdfCreator = QStringLiteral("Prüfbogen 9");
    SetProgramInfo(info);
    COnePage host;
    const QString pdf = dir.filePath("p.pdf");
    PrintOutcome outcome = PrintToPdf(host, pdf, QStringLiteral("Titel"));
    ASSERT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    const ToolRun meta = Tool("pdfinfo", {pdf});
    ASSERT_TRUE(meta.bOk);
    // The line feed in the pattern ends the match right after the name, so a creator with
    // something added to it fails.
    EXPECT_TRUE(meta.out.contains(QRegularExpression("Creator: +Prüfbogen 9\n"))) << meta.out.toStdString();
}
// Loading fails whatever the file holds, while storing writes nothing and succeeds.
class CUnreadable : public CDocument {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading())
            ar.Fail("Kaputt.");
    }
};

// The file has to exist so that the error comes from Serialize and not from opening it. Its one
// byte does not matter. The full message may begin with other text, so only its end is compared:
// the reason given to Fail, then the sentence with the document's name. Without a name the
// sentence says just "Dokument".
TEST_F(ProgramInfo, AnUnreadableFileIsNoDocumentOfTheNameHandedIn) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.mrk");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    CProgramInfo other = MarkReckonProgramInfo();
    other.strDocumentName = QStringLiteral("Prüfbogen-Dokument");
    const struct {
        CProgramInfo info;
        const char* sentence;
    } cases[] = {
        {MarkReckonProgramInfo(), "Kaputt.\nSie ist kein gültiges MarkReckon-Dokument."},
        {other, "Kaputt.\nSie ist kein gültiges Prüfbogen-Dokument."},
        {CProgramInfo{}, "Kaputt.\nSie ist kein gültiges Dokument."},
    };
    for (const auto& c : cases) {
        SetProgramInfo(c.info);
        // A new document for each case keeps a failed load from touching the next one.
        CUnreadable doc;
        QString error;
        EXPECT_FALSE(doc.OnOpenDocument(path, &error));
        EXPECT_TRUE(error.endsWith(QString::fromUtf8(c.sentence))) << error.toStdString();
    }
}
} // namespace
