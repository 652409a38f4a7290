// The desktop's recent documents: new file, refreshed entry, other programs' entries kept, files that
// are not XBEL left alone; and the frame adding the sheets it opens and saves.
#ifndef _WIN32 // the Linux desktop's list; Windows keeps its own through SHAddToRecentDocs
#include "window/DesktopRecent.h"
#include "FrameFixture.h"
#include "base/NativeName.h"
#include "support/Files.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

namespace {
// The readers below compare resolved namespace URIs, never prefixes, so a list may bind these two
// to whatever prefix it likes, such as bm and mime in kOtherPrograms.
const QString kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
const QString kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";
const Shell::RecentApplication kApp{"MarkReckon", "'markreckon %u'", "application/x-markreckon-document"};
// Both times are UTC with milliseconds. kLater lies 1 h 30 min and 250 ms after kFirst, so a
// refreshed stamp differs from the first one, and its .250 shows that the milliseconds are written
// too.
const QDateTime kFirst = QDateTime::fromString("2026-12-18T10:00:00.000Z", Qt::ISODateWithMs);
const QDateTime kLater = QDateTime::fromString("2026-12-18T11:30:00.250Z", Qt::ISODateWithMs);

// What a reader of the file sees: elements with namespace, name and attributes, text, comments. With
// skipHref, the bookmark of that document is left out.
QStringList Dump(const QByteArray& xml, const QString& skipHref = {}) {
    QXmlStreamReader r(xml);
    QStringList out;
    // Depth inside the bookmark being left out: its own start tag makes it 1, each start tag below
    // adds one, each end tag takes one off. Back at 0 the bookmark is closed and the output
    // resumes with its next sibling.
    int skipping = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() &&
            (skipping || (r.name() == u"bookmark" && r.attributes().value("href") == skipHref))) {
            ++skipping;
            continue;
        }
        if (skipping) {
            if (r.isEndElement())
                --skipping;
            continue;
        }
        if (r.isStartElement()) {
            QStringList attrs;
            for (const QXmlStreamAttribute& a : r.attributes())
                attrs << a.namespaceUri().toString() + "|" + a.name().toString() + "=" + a.value().toString();
            // Attribute order carries no meaning in XML; sorted, two files that differ only in
            // that order give the same list.
            attrs.sort();
            out << "<" + r.namespaceUri().toString() + "|" + r.name().toString() + " " + attrs.join(' ');
        } else if (r.isEndElement()) {
            // The bare end mark keeps the nesting in the flat list: a child that moved out of its
            // parent shows up as a difference.
            out << ">";
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // Text of white space alone is passed over, so indentation may change. Entities arrive
            // decoded: the title "Brief &amp; Anna" is listed as "Brief & Anna".
            out << "text " + r.text().toString();
        } else if (r.isComment()) {
            out << "comment " + r.text().toString();
        }
    }
    // atEnd() also turns true at a parse error, so the loop ends on broken XML as well; only this
    // check tells a cut list from a complete one.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// The attributes stay strings, so a test compares the written form and not only the value:
// "2026-12-02T09:00:00Z" and the same time with ".000" are different here.
struct Application {
    QString name, exec, modified, count;
};
struct Bookmark {
    QString href, added, modified, visited, mimeType;
    std::vector<Application> apps;
};

// Reads in document order without tracking depth: a mime type or application belongs to the
// bookmark that started last. The check for an empty list keeps back() from being called before
// the first bookmark.
std::vector<Bookmark> Bookmarks(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    std::vector<Bookmark> out;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        auto a = r.attributes();
        // The bookmark element itself stands in no namespace, while its mime type and applications
        // each need theirs. An element with the right name but an undeclared or wrong namespace is
        // not counted, which the tests on namespaces rely on.
        if (r.name() == u"bookmark" && r.namespaceUri().isEmpty())
            out.push_back({a.value("href").toString(),
                           a.value("added").toString(),
                           a.value("modified").toString(),
                           a.value("visited").toString(),
                           {},
                           {}});
        else if (r.name() == u"mime-type" && r.namespaceUri() == kMimeNs && !out.empty())
            out.back().mimeType = a.value("type").toString();
        else if (r.name() == u"application" && r.namespaceUri() == kBookmarkNs && !out.empty())
            out.back().apps.push_back({a.value("name").toString(), a.value("exec").toString(),
                                       a.value("modified").toString(), a.value("count").toString()});
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

class RecentTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString File(const QString& name) const { return dir.filePath(name); }
    // The expected URI in its escaped form: non-ASCII letters as the percent-encoded bytes of
    // their UTF-8, a space as %20.
    QString Href(const QString& name) const {
        return QUrl::fromLocalFile(File(name)).toString(QUrl::FullyEncoded);
    }
    // Must be declared before xbel, whose initializer calls it: members are initialized in the
    // order of declaration.
    QTemporaryDir dir;
    // The folder "share" is not created here. Tests that put a list there first make it
    // themselves; the others leave that to AddToRecentDocuments.
    const QString xbel = dir.filePath("share/recently-used.xbel");
};

TEST_F(RecentTest, StartsANewListThatOnlyTheUserCanRead) {
    // Neither the list nor its folder exists at this point, so the call has to create both.
    ASSERT_TRUE(Shell::AddToRecentDocuments(xbel, File("Prüfung 1.mrk"), kApp, kFirst));
    QByteArray xml = ReadAll(xbel);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.toStdString();
    std::vector<Bookmark> marks = Bookmarks(xml);
    ASSERT_EQ(marks.size(), 1u) << xml.toStdString();
    EXPECT_EQ(marks[0].href, Href("Prüfung 1.mrk"));
    // Spelled out by hand, because Href() and the next check both go through QUrl: ü is C3 BC in
    // UTF-8 and the space is 20.
    EXPECT_TRUE(marks[0].href.endsWith("/Pr%C3%BCfung%201.mrk")) << marks[0].href.toStdString();
    EXPECT_EQ(QUrl(marks[0].href).toLocalFile(), File("Prüfung 1.mrk"));
    EXPECT_EQ(marks[0].added, "2026-12-18T10:00:00.000Z");
    EXPECT_EQ(marks[0].modified, marks[0].added);
    EXPECT_EQ(marks[0].visited, marks[0].added);
    EXPECT_EQ(marks[0].mimeType, "application/x-markreckon-document");
    ASSERT_EQ(marks[0].apps.size(), 1u);
    EXPECT_EQ(marks[0].apps[0].name, "MarkReckon");
    EXPECT_EQ(marks[0].apps[0].exec, "'markreckon %u'");
    EXPECT_EQ(marks[0].apps[0].count, "1");
    // The mask leaves only the read bits of group and others; both have to be clear.
    EXPECT_EQ(QFile::permissions(xbel) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(RecentTest, AnotherOpeningRefreshesTheEntry) {
    Shell::AddToRecentDocuments(xbel, File("a.mrk"), kApp, kFirst);
    Shell::AddToRecentDocuments(xbel, File("b.mrk"), kApp, kFirst);
    // The third call names the first sheet again, with b.mrk entered in between, so the result
    // also shows that the right one of two entries is refreshed.
    ASSERT_TRUE(Shell::AddToRecentDocuments(xbel, File("a.mrk"), kApp, kLater));
    std::vector<Bookmark> marks = Bookmarks(ReadAll(xbel));
    ASSERT_EQ(marks.size(), 2u);
    // The refreshed entry keeps its place in the file; it is not moved behind b.mrk. Only its
    // modified and visited stamps, its count and the application's stamp change, while added stays
    // at the first opening.
    EXPECT_EQ(marks[0].href, Href("a.mrk"));
    EXPECT_EQ(marks[0].added, "2026-12-18T10:00:00.000Z");
    EXPECT_EQ(marks[0].modified, "2026-12-18T11:30:00.250Z");
    EXPECT_EQ(marks[0].visited, "2026-12-18T11:30:00.250Z");
    ASSERT_EQ(marks[0].apps.size(), 1u);
    EXPECT_EQ(marks[0].apps[0].count, "2");
    EXPECT_EQ(marks[0].apps[0].modified, "2026-12-18T11:30:00.250Z");
    // The other sheet's count is untouched.
    EXPECT_EQ(marks[1].apps[0].count, "1");
}

// A name whose bytes are no UTF-8 (Latin-1 E4) keeps them in its URI, and a second opening finds it.
TEST_F(RecentTest, ANameThatIsNoUtf8KeepsItsBytes) {
    // Built from bytes, since the name has no UTF-8 form: E4 would begin a sequence of three
    // bytes, but a full stop follows. DecodeName turns the bytes into the QString that the call
    // expects.
    const QString name = DecodeName(QFile::encodeName(File("lat1-")) + "\xE4.mrk");
    ASSERT_TRUE(Shell::AddToRecentDocuments(xbel, name, kApp, kFirst));
    ASSERT_TRUE(Shell::AddToRecentDocuments(xbel, name, kApp, kLater));
    std::vector<Bookmark> marks = Bookmarks(ReadAll(xbel));
    // One entry after two calls: the second call produced the same URI as the first and matched
    // it.
    ASSERT_EQ(marks.size(), 1u);
    // The expected URI is put together from the bytes of the path, with the slashes exempt from
    // escaping, so the single byte must appear as %E4 and not as the escaped form of a replacement
    // character.
    EXPECT_EQ(marks[0].href, "file://" + QFile::encodeName(File("lat1-")).toPercentEncoding("/") + "%E4.mrk");
    EXPECT_EQ(marks[0].apps[0].count, "2");
}

// As GTK writes it, with a few things of other programs that must survive: groups, a private flag,
// another owner's metadata, a comment, entities, another prefix. GLib reads this file.
const char* const kOtherPrograms = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- kept -->
<xbel version="1.0"
      xmlns:bm="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
      xmlns:kde="http://www.kde.org"
>
  <bookmark href="file:///home/u/Brief%20an%20Anna.odt" added="2026-12-01T08:00:00.123456Z" modified="2026-12-01T08:00:00.123456Z" visited="2026-12-01T08:00:00.123456Z">
    <title>Brief &amp; Anna</title>
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/vnd.oasis.opendocument.text"/>
        <bm:groups>
          <bm:group>LibreOffice</bm:group>
        </bm:groups>
        <bm:applications>
          <bm:application name="LibreOffice" exec="&apos;soffice %u&apos;" modified="2026-12-01T08:00:00Z" count="3"/>
        </bm:applications>
        <bm:private/>
      </metadata>
      <metadata owner="http://www.kde.org"/>
    </info>
  </bookmark>
  <bookmark href="file:///home/u/bogen.mrk" added="2026-12-02T09:00:00Z" modified="2026-12-02T09:00:00Z" visited="2026-12-02T09:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/x-markreckon-document"/>
        <bm:applications>
          <bm:application name="Texteditor" exec="&apos;gedit %u&apos;" modified="2026-12-02T09:00:00Z" count="1"/>
        </bm:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

TEST_F(RecentTest, KeepsEverythingOtherProgramsWrote) {
    // The folder has to be there before the test can place its own list in it.
    QDir().mkpath(QFileInfo(xbel).path());
    WriteAll(xbel, kOtherPrograms);
    ASSERT_TRUE(Shell::AddToRecentDocuments(xbel, File("neu.mrk"), kApp, kLater));
    QByteArray xml = ReadAll(xbel);
    // The new bookmark is left out of the first dump, so everything else must be equal, in content
    // and order. Namespace declarations are not among the attributes QXmlStreamReader reports; the
    // checks on the raw text below cover the prefixes.
    EXPECT_EQ(Dump(xml, Href("neu.mrk")), Dump(kOtherPrograms)) << xml.toStdString();
    std::vector<Bookmark> marks = Bookmarks(xml);
    ASSERT_EQ(marks.size(), 3u);
    // New entries go to the end, after the two that were there.
    EXPECT_EQ(marks[2].href, Href("neu.mrk"));
    ASSERT_EQ(marks[2].apps.size(), 1u); // in the bookmark namespace, under the file's own prefix
    EXPECT_TRUE(xml.contains("<bm:application name=\"MarkReckon\"")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("xmlns:bookmark"));
}

TEST_F(RecentTest, JoinsTheEntryAnotherProgramMadeForTheSameSheet) {
    QDir().mkpath(QFileInfo(xbel).path());
    WriteAll(xbel, kOtherPrograms);
    ASSERT_TRUE(Shell::AddToRecentDocuments(xbel, "/home/u/bogen.mrk", kApp, kLater));
    std::vector<Bookmark> marks = Bookmarks(ReadAll(xbel));
    ASSERT_EQ(marks.size(), 2u);
    // The other program's stamp stays exactly as written, without a fraction of a second, while
    // modified takes the new form with milliseconds.
    EXPECT_EQ(marks[1].added, "2026-12-02T09:00:00Z");
    EXPECT_EQ(marks[1].modified, "2026-12-18T11:30:00.250Z");
    EXPECT_EQ(marks[1].mimeType, "application/x-markreckon-document");
    ASSERT_EQ(marks[1].apps.size(), 2u);
    // The other program's application stays first with its own count; the new one is added behind
    // it and starts at 1.
    EXPECT_EQ(marks[1].apps[0].name, "Texteditor");
    EXPECT_EQ(marks[1].apps[0].count, "1");
    EXPECT_EQ(marks[1].apps[1].name, "MarkReckon");
    EXPECT_EQ(marks[1].apps[1].count, "1");
}

TEST_F(RecentTest, AListWithoutNamespacesGetsThemDeclared) {
    QDir().mkpath(QFileInfo(xbel).path());
    // Well-formed, but with neither namespace declared. Bookmarks() finds a mime type and an
    // application only under their URIs, so the checks below fail unless the declarations were
    // written.
    WriteAll(xbel, "<xbel version=\"1.0\"/>");
    ASSERT_TRUE(Shell::AddToRecentDocuments(xbel, File("a.mrk"), kApp, kFirst));
    std::vector<Bookmark> marks = Bookmarks(ReadAll(xbel));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].mimeType, "application/x-markreckon-document");
    ASSERT_EQ(marks[0].apps.size(), 1u);
}

TEST_F(RecentTest, AnEmptyFileIsAnEmptyList) {
    QDir().mkpath(QFileInfo(xbel).path());
    // Nothing at all is not well-formed XML either, yet it counts as a list without entries,
    // unlike the contents in UnreadableListTest, which are refused.
    WriteAll(xbel, "");
    ASSERT_TRUE(Shell::AddToRecentDocuments(xbel, File("a.mrk"), kApp, kFirst));
    EXPECT_EQ(Bookmarks(ReadAll(xbel)).size(), 1u);
}

struct Unreadable {
    const char* name;
    QByteArray bytes;
};

// GoogleTest prints a failing case through this operator, so the message shows the case's name
// instead of its bytes.
std::ostream& operator<<(std::ostream& os, const Unreadable& c) {
    return os << c.name;
}

class UnreadableListTest : public RecentTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableListTest, IsLeftAsItWas) {
    QDir().mkpath(QFileInfo(xbel).path());
    WriteAll(xbel, GetParam().bytes);
    EXPECT_FALSE(Shell::AddToRecentDocuments(xbel, File("a.mrk"), kApp, kFirst));
    // Compared byte for byte: a refused list may not even be reformatted.
    EXPECT_EQ(ReadAll(xbel), GetParam().bytes);
    // Hidden files are listed as well, so a temporary or lock file with a leading dot that stayed
    // behind would be noticed.
    EXPECT_EQ(QDir(QFileInfo(xbel).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"recently-used.xbel"});
}

// Nested(2) gives "<xbel><a><a></a></a></xbel>": well-formed at any depth, so the DeepNesting case
// is refused for its depth and not for its syntax.
QByteArray Nested(int depth) {
    return "<xbel>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "</xbel>";
}

// CutOff ends inside the first bookmark. Binary and NulInAName pass their lengths, 9 and 24,
// because a QByteArray built from a plain literal would stop at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableListTest,
    ::testing::Values(Unreadable{"NotXml", "recently used: a.txt, b.txt\n"},
                      Unreadable{"CutOff", QByteArray(kOtherPrograms).left(700)},
                      Unreadable{"OtherRoot", "<?xml version=\"1.0\"?><html><body/></html>"},
                      Unreadable{"TwoRoots", "<xbel/><xbel/>"},
                      Unreadable{"UndeclaredEntity", "<xbel><bookmark href=\"&nope;\"/></xbel>"},
                      Unreadable{"DeepNesting", Nested(5000)},
                      Unreadable{"Binary", QByteArray("\x00\xff\xfe<xbel>", 9)},
                      Unreadable{"NulInAName", QByteArray("<xbel xmlns:mime\0\0=\"x\"/>", 24)}),
    [](const ::testing::TestParamInfo<Unreadable>& c) { return std::string(c.param.name); });

TEST_F(RecentTest, FailsQuietlyWhereNothingCanBeWritten) {
    // A regular file takes the place of the folder, so no list can be created below it.
    WriteAll(File("plain"), "x");
    EXPECT_FALSE(Shell::AddToRecentDocuments(File("plain/recently-used.xbel"), File("a.mrk"), kApp, kFirst));
    EXPECT_FALSE(Shell::AddToRecentDocuments(QString(), File("a.mrk"), kApp, kFirst));
}

// The frame: opened and saved sheets reach the desktop's list in the (test's) data folder.
class FrameRecentTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Asked for only after FrameTest::SetUp() has run, so that whatever the base sets up for
        // the data folder is in force.
        xbel = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recently-used.xbel";
        // Tests share this location; a list left from an earlier one would spoil the counts below.
        QFile::remove(xbel);
    }
    void TearDown() override {
        QFile::remove(xbel);
        FrameTest::TearDown();
    }
    QString xbel;
};

TEST_F(FrameRecentTest, OpenedAndSavedSheetsReachTheDesktopList) {
    ASSERT_TRUE(xbel.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << xbel.toStdString();
    // Three zero length bytes are three empty strings, a complete sheet.
    QString opened = WriteFile("offen.mrk", QByteArray("\x00\x00\x00", 3));
    ASSERT_EQ(frame->OpenDocumentFile(opened), CMainFrame::OpenResult::Opened);
    Change("AB");
    Scripted::ExpectFileDialog(Path("gespeichert.mrk"));
    ASSERT_TRUE(frame->OnFileSaveAs());
    std::vector<Bookmark> marks = Bookmarks(ReadAll(xbel));
    // Opening added the first entry and Save As the second, in that order.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(QUrl(marks[0].href).toLocalFile(), opened);
    EXPECT_EQ(QUrl(marks[1].href).toLocalFile(), Path("gespeichert.mrk"));
    EXPECT_EQ(marks[1].mimeType, "application/x-markreckon-document");
    EXPECT_EQ(marks[1].apps.at(0).name, "MarkReckon");
    // A sheet that cannot be opened is not recent.
    Scripted::ExpectBox(IDOK);
    EXPECT_EQ(frame->OpenDocumentFile(Path("fehlt.mrk")), CMainFrame::OpenResult::Failed);
    // The failed opening leaves the count at two.
    EXPECT_EQ(Bookmarks(ReadAll(xbel)).size(), 2u);
}
} // namespace
#endif
