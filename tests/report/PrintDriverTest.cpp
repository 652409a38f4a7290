// The print drivers: the sequence of calls, the print dialog, direct printing, preview, set-up and
// PDF output, and their failures as German texts.
#include "SheetHost.h"
#include "tests/support/Win1252Bytes.h"
#include "widgets/PrintDialogs.h"

#include "core/Evaluate.h"
#include "support/ProgramRun.h"

#include <QAbstractPrintDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {
using Events = std::vector<std::string>;

// What pdfinfo says of the file; empty when it cannot read it.
QString PdfInfo(const QString& path) {
    const ProgramRun r = RunProgram(QStringLiteral("pdfinfo"), {path});
    return r.finished && r.exitCode == 0 ? r.Out() : QString();
}

int PdfPages(const QString& info) {
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

class PrintDrivers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_strOut = m_dir.filePath(QStringLiteral("printer.pdf"));
        m_host.m_astrLines = MakeLines(320); // two pages at 7 x 35
        PrintHooks hooks;
        hooks.printers = [] { return QStringList{QStringLiteral("Testdrucker"), QStringLiteral("Etage 2")}; };
        hooks.defaultPrinter = [this] { return m_strDefault; };
        hooks.dialog = [this](PrintDialogRequest& request) {
            m_requests.push_back(request.kind);
            if (!m_dialog) {
                ADD_FAILURE() << "unexpected print dialog";
                return IDCANCEL;
            }
            return m_dialog(request);
        };
        // Whatever printer a run picked, its pages land in a file we can read.
        hooks.beforeRun = [this](QPrinter& printer, const QString& name) {
            m_astrPrinters.push_back(name);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_strOut);
        };
        SetPrintHooks(hooks);
    }
    void TearDown() override { SetPrintHooks({}); }

    QTemporaryDir m_dir;
    QString m_strOut;
    QString m_strDefault = QStringLiteral("Testdrucker");
    CSheetHost m_host;
    std::function<int(PrintDialogRequest&)> m_dialog;
    std::vector<PrintDialogRequest::Kind> m_requests;
    QStringList m_astrPrinters;
};

TEST_F(PrintDrivers, DirectPrintRunsEveryPageWithoutADialog) {
    struct Case {
        QString name, expectedPrinter;
    };
    const Case cases[] = {{{}, QStringLiteral("Testdrucker")},
                          {QStringLiteral("Etage 2"), QStringLiteral("Etage 2")}};
    for (const Case& c : cases) {
        m_host.m_astrEvents.clear();
        m_astrPrinters.clear();
        QFile::remove(m_strOut);
        PrintOutcome outcome = PrintDirect(m_host, c.name);
        EXPECT_TRUE(outcome.bOk) << outcome.strError.toStdString();
        EXPECT_FALSE(outcome.bCancelled);
        EXPECT_EQ(m_host.m_astrEvents, (Events{"prepare", "begin", "print 1", "print 2", "end"}));
        EXPECT_TRUE(m_host.m_lastPrepare.m_bDirect);
        EXPECT_EQ(m_astrPrinters, QStringList{c.expectedPrinter});
        EXPECT_EQ(PdfPages(PdfInfo(m_strOut)), 2);
        EXPECT_EQ(m_host.m_nCurrentPage, 2);
    }
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(PrintDrivers, DirectPrintFailsClearlyWithoutThePrinter) {
    struct Case {
        QString defaultPrinter, name, textPart;
    };
    const Case cases[] = {
        {{}, {}, QStringLiteral("kein Standarddrucker")},
        {QStringLiteral("Testdrucker"), QStringLiteral("Keller"),
         QStringLiteral("Der Drucker „Keller“ ist nicht bekannt")},
    };
    for (const Case& c : cases) {
        m_strDefault = c.defaultPrinter;
        m_host.m_astrEvents.clear();
        PrintOutcome outcome = PrintDirect(m_host, c.name);
        EXPECT_FALSE(outcome.bOk);
        EXPECT_TRUE(outcome.strError.contains(c.textPart)) << outcome.strError.toStdString();
        EXPECT_TRUE(m_host.m_astrEvents.empty());
        EXPECT_FALSE(QFile::exists(m_strOut));
    }
}

TEST_F(PrintDrivers, CancelledPrintDialogDrawsNothing) {
    m_dialog = [](PrintDialogRequest&) { return IDCANCEL; };
    PrintOutcome outcome = PrintWithDialog(m_host, nullptr);
    EXPECT_TRUE(outcome.bOk);
    EXPECT_TRUE(outcome.bCancelled);
    EXPECT_EQ(m_host.m_astrEvents, Events{"prepare"});
    EXPECT_EQ(m_requests, std::vector{PrintDialogRequest::Print});
    EXPECT_FALSE(QFile::exists(m_strOut));
}

TEST_F(PrintDrivers, PrintDialogOffersThePagesAndPrintsTheChosenRange) {
    int nMin = 0, nMax = 0;
    m_dialog = [&](PrintDialogRequest& request) {
        auto* dialog = static_cast<QAbstractPrintDialog*>(request.pDialog);
        nMin = dialog->minPage();
        nMax = dialog->maxPage();
        request.pPrinter->setPrintRange(QPrinter::PageRange);
        request.pPrinter->setFromTo(2, 2);
        return IDOK;
    };
    PrintOutcome outcome = PrintWithDialog(m_host, nullptr);
    EXPECT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    EXPECT_FALSE(outcome.bCancelled);
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 2);
    EXPECT_FALSE(m_host.m_lastPrepare.m_bDirect);
    EXPECT_EQ(m_host.m_astrEvents, (Events{"prepare", "begin", "print 2", "end"}));
    EXPECT_EQ(PdfPages(PdfInfo(m_strOut)), 1);

    // All pages again: the range of the last run does not stick.
    m_host.m_astrEvents.clear();
    m_dialog = [](PrintDialogRequest& request) {
        request.pPrinter->setPrintRange(QPrinter::AllPages);
        return IDOK;
    };
    EXPECT_TRUE(PrintWithDialog(m_host, nullptr).bOk);
    EXPECT_EQ(m_host.m_astrEvents, (Events{"prepare", "begin", "print 1", "print 2", "end"}));
}

// "Print to file" in the dialog is saved like every PDF: never over the sheet being printed, and
// on the paper the dialog chose.
TEST_F(PrintDrivers, PrintToFileKeepsTheSheetAndThePaper) {
    const QString sheet = m_dir.filePath(QStringLiteral("bogen.mrk"));
    {
        QFile f(sheet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x01"
                "A\x01"
                "A\x00",
                5);
    }
    QString target = sheet;
    m_dialog = [](PrintDialogRequest&) { return IDOK; };
    SetPrintHooks([&] {
        PrintHooks hooks;
        hooks.dialog = [this](PrintDialogRequest& request) { return m_dialog(request); };
        hooks.beforeRun = [&target](QPrinter& printer, const QString&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                              QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        };
        return hooks;
    }());
    PrintOutcome outcome = PrintWithDialog(m_host, nullptr, QStringLiteral("bogen.mrk"), sheet);
    EXPECT_FALSE(outcome.bOk);
    EXPECT_TRUE(outcome.strError.contains(QStringLiteral("Datei, aus der gelesen wird")))
        << outcome.strError.toStdString();
    QFile f(sheet);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x01"
                                      "A\x01"
                                      "A\x00",
                                      5));

    target = m_dir.filePath(QStringLiteral("brief.pdf"));
    outcome = PrintWithDialog(m_host, nullptr, QStringLiteral("bogen.mrk"), sheet);
    ASSERT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    const QString info = PdfInfo(target);
    EXPECT_TRUE(info.contains(QStringLiteral("792 x 612 pts (letter)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("bogen.mrk"))) << "the job's name is the file's title";
    EXPECT_EQ(PdfPages(info), 2);
}

// The preview's own print button, printing to a file, takes the same road as the print dialog.
TEST_F(PrintDrivers, PreviewPrintToFileKeepsTheSheet) {
    const QString sheet = m_dir.filePath(QStringLiteral("bogen.mrk"));
    const QByteArray bytes("\x01"
                           "A\x01"
                           "A\x00",
                           5);
    {
        QFile f(sheet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString target;
    SetPrintHooks([&] {
        PrintHooks hooks;
        hooks.dialog = [](PrintDialogRequest& request) {
            request.pDialog->show();
            QCoreApplication::processEvents();
            // As the button's print dialog would leave it: the second page only.
            request.pPrinter->setPrintRange(QPrinter::PageRange);
            request.pPrinter->setFromTo(2, 2);
            if (auto* preview = request.pDialog->findChild<QPrintPreviewWidget*>())
                preview->print();
            request.pPrinter->setPrintRange(QPrinter::AllPages);
            request.pPrinter->setFromTo(0, 0);
            request.pDialog->close();
            return IDOK;
        };
        hooks.beforeRun = [&target](QPrinter& printer, const QString&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
        };
        return hooks;
    }());
    for (const QString& path : {sheet, m_dir.filePath(QStringLiteral("vorschau.pdf"))}) {
        target = path;
        m_host.m_astrEvents.clear();
        PrintOutcome outcome = PrintPreview(m_host, nullptr, QStringLiteral("bogen.mrk - MarkReckon"), sheet);
        if (path == sheet) {
            EXPECT_FALSE(outcome.bOk);
            EXPECT_TRUE(outcome.strError.contains(QStringLiteral("Datei, aus der gelesen wird")))
                << outcome.strError.toStdString();
            QFile f(sheet);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), bytes);
            continue;
        }
        ASSERT_TRUE(outcome.bOk) << outcome.strError.toStdString();
        const QString info = PdfInfo(path);
        EXPECT_EQ(PdfPages(info), 1);
        EXPECT_FALSE(info.contains(QStringLiteral("Qt ")))
            << "written by the program, not Qt: " << info.toStdString();
    }
}

TEST_F(PrintDrivers, PreviewShowsEveryPageUnderTheGivenTitle) {
    int nPages = -1;
    QString title;
    m_dialog = [&](PrintDialogRequest& request) {
        request.pDialog->show();
        QCoreApplication::processEvents();
        title = request.pDialog->windowTitle();
        if (auto* preview = request.pDialog->findChild<QPrintPreviewWidget*>())
            nPages = preview->pageCount();
        request.pDialog->close();
        return IDCANCEL;
    };
    PrintOutcome outcome = PrintPreview(m_host, nullptr, QStringLiteral("Klausur.mrk - MarkReckon"));
    EXPECT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    EXPECT_EQ(m_requests, std::vector{PrintDialogRequest::Preview});
    EXPECT_EQ(title, QStringLiteral("Klausur.mrk - MarkReckon"));
    EXPECT_EQ(nPages, 2);
    EXPECT_TRUE(m_host.m_lastPrepare.m_bPreview);
    ASSERT_GE(m_host.m_astrEvents.size(), 5u);
    EXPECT_EQ(Events(m_host.m_astrEvents.begin(), m_host.m_astrEvents.begin() + 5),
              (Events{"prepare", "begin", "print 1", "print 2", "end"}));
}

TEST_F(PrintDrivers, PrinterSetupChoosesWithoutPrinting) {
    QString title;
    int nAnswer = IDCANCEL;
    m_dialog = [&](PrintDialogRequest& request) {
        title = request.pDialog->windowTitle();
        EXPECT_EQ(request.pInfo, nullptr);
        return nAnswer;
    };
    PrintOutcome cancelled = PrintSetup(nullptr);
    EXPECT_TRUE(cancelled.bOk);
    EXPECT_TRUE(cancelled.bCancelled);
    nAnswer = IDOK;
    PrintOutcome chosen = PrintSetup(nullptr);
    EXPECT_TRUE(chosen.bOk);
    EXPECT_FALSE(chosen.bCancelled);
    EXPECT_EQ(title, QStringLiteral("Druckereinrichtung"));
    EXPECT_EQ(m_requests, (std::vector{PrintDialogRequest::Setup, PrintDialogRequest::Setup}));
    EXPECT_TRUE(m_host.m_astrEvents.empty());
    EXPECT_FALSE(QFile::exists(m_strOut));
}

TEST_F(PrintDrivers, PdfToAnUnwritablePathFailsAndDrawsNothing) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("ordner")));
    struct Case {
        QString path, textPart;
    };
    std::vector<Case> cases = {
        {m_dir.filePath(QStringLiteral("fehlt/aus.pdf")), QStringLiteral("Der Ordner existiert nicht.")},
        {m_dir.filePath(QStringLiteral("ordner")), QStringLiteral("Das ist ein Ordner, keine Datei.")},
        {QString(), QStringLiteral("kein Name")},
    };
#ifndef _WIN32            // a folder's POSIX mode; Windows has access lists
    if (geteuid() != 0) { // root writes anywhere
        const QString locked = m_dir.filePath(QStringLiteral("gesperrt"));
        QDir().mkdir(locked);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        cases.push_back({locked + QStringLiteral("/aus.pdf"), QStringLiteral("keine Berechtigung")});
    }
#endif
    for (const Case& c : cases) {
        m_host.m_astrEvents.clear();
        PrintOutcome outcome = PrintToPdf(m_host, c.path);
        EXPECT_FALSE(outcome.bOk) << c.path.toStdString();
        EXPECT_TRUE(outcome.strError.contains(c.textPart)) << outcome.strError.toStdString();
        if (!c.path.isEmpty()) {
            EXPECT_TRUE(outcome.strError.contains(QStringLiteral("kann nicht geschrieben werden")));
        }
        EXPECT_EQ(std::count(m_host.m_astrEvents.begin(), m_host.m_astrEvents.end(), "begin"), 0);
    }
}

TEST_F(PrintDrivers, PdfReplacesAnOldFileWithTheWholeSheet) {
    const QString path = m_dir.filePath(QStringLiteral("Auswertung.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alter Inhalt, viel länger als nichts");
    }
    PrintOutcome outcome = PrintToPdf(m_host, path, QStringLiteral("Klausur.mrk"));
    EXPECT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    EXPECT_TRUE(m_host.m_lastPrepare.m_bPdf);
    EXPECT_EQ(m_host.m_astrEvents, (Events{"prepare", "begin", "print 1", "print 2", "end"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_EQ(PdfPages(PdfInfo(path)), 2);
    EXPECT_TRUE(m_requests.empty());
}

TEST(PrintInfo, PageCountsPastSixteenBitsAreKeptWhole) {
    CPrintInfo info;
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.m_nCurPage, 1u);
    EXPECT_FALSE(info.IsMaxPageKnown());
    info.SetMaxPage(7);
    EXPECT_EQ(info.GetMaxPage(), 7u);
    info.SetMaxPage(0x10003);
    EXPECT_EQ(info.GetMaxPage(), 0x10003u);
    EXPECT_TRUE(info.IsMaxPageKnown());
}

// 65,536 pages of 7 x 35 questions and the summary line alone on page 65,537.
TEST_F(PrintDrivers, ARunOfMorePagesThanARunCanNumberIsRefusedWhole) {
    m_host.m_astrLines = Evaluate(CWin1252View(), CWin1252String(65536u * 245u, 'A')).astrLines;
    m_dialog = [](PrintDialogRequest&) { return IDOK; };
    const QString pdf = m_dir.filePath(QStringLiteral("riesig.pdf"));
    const std::function<PrintOutcome()> runs[] = {
        [&] { return PrintToPdf(m_host, pdf); },
        [&] { return PrintDirect(m_host); },
        [&] { return PrintWithDialog(m_host, nullptr); },
        [&] { return PrintPreview(m_host, nullptr, QStringLiteral("Vorschau")); },
    };
    for (const auto& run : runs) {
        m_host.m_astrEvents.clear();
        PrintOutcome outcome = run();
        EXPECT_FALSE(outcome.bOk);
        EXPECT_FALSE(outcome.bCancelled);
        EXPECT_TRUE(outcome.strError.contains(QStringLiteral("65537 Seiten")))
            << outcome.strError.toStdString();
        EXPECT_TRUE(outcome.strError.contains(QStringLiteral("höchstens 65535")))
            << outcome.strError.toStdString();
        EXPECT_EQ(m_host.m_astrEvents, Events{"prepare"});
    }
    EXPECT_TRUE(m_requests.empty()) << "refused before any dialog";
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(m_strOut));
}

#ifndef _WIN32 // FIFOs, descriptors named by path and device nodes are POSIX's
// Reads a pipe to its end on a thread of its own, as another program would: a named pipe is opened
// there (waiting for the writer), a descriptor is read as it is.
class CPipeReader {
public:
    explicit CPipeReader(int fd) : m_fd(fd), m_thread([this] { Drain(); }) {}
    explicit CPipeReader(const QString& fifo)
        : m_thread([this, path = QFile::encodeName(fifo)] {
              m_fd = ::open(path.constData(), O_RDONLY);
              Drain();
          }) {}
    ~CPipeReader() { Join(); }
    QByteArray Join() {
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    void Drain() {
        if (m_fd < 0)
            return;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
            m_bytes.append(buffer, n);
        ::close(m_fd);
    }
    int m_fd = -1;
    QByteArray m_bytes;
    std::thread m_thread;
};

TEST_F(PrintDrivers, PdfIntoAPipeReachesItsReaderAndLeavesThePipe) {
    const QString fifo = m_dir.filePath(QStringLiteral("rohr"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CPipeReader reader(fifo);
    PrintOutcome outcome = PrintToPdf(m_host, fifo, QStringLiteral("Klausur.mrk"));
    EXPECT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    if (!outcome.bOk) // let the reader go
        ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
    const QByteArray bytes = reader.Join();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile()) << "still the pipe";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    const QString copy = m_dir.filePath(QStringLiteral("kopie.pdf"));
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    EXPECT_EQ(PdfPages(PdfInfo(copy)), 2);
}

TEST_F(PrintDrivers, PdfIntoADescriptorNamedByPathWritesAtItsPlace) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    CPipeReader reader(fds[0]);
    PrintOutcome outcome = PrintToPdf(m_host, QStringLiteral("/dev/fd/%1").arg(fds[1]));
    ::close(fds[1]);
    EXPECT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    EXPECT_TRUE(reader.Join().startsWith("%PDF-"));
}

// A reader that has gone fails the run; it does not end the program with a signal.
TEST_F(PrintDrivers, PdfIntoAPipeWhoseReaderHasGoneFails) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    PrintOutcome outcome = PrintToPdf(m_host, QStringLiteral("/proc/self/fd/%1").arg(fds[1]));
    ::close(fds[1]);
    EXPECT_FALSE(outcome.bOk);
    EXPECT_TRUE(outcome.strError.contains(QStringLiteral("aufgehört zu lesen")))
        << outcome.strError.toStdString();
}

TEST_F(PrintDrivers, PdfWithoutAReaderOfThePipeFailsInsteadOfHanging) {
    const QString fifo = m_dir.filePath(QStringLiteral("leer"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    PrintOutcome outcome = PrintToPdf(m_host, fifo);
    EXPECT_FALSE(outcome.bOk);
    EXPECT_TRUE(outcome.strError.contains(QStringLiteral("Aus dieser Pipe liest niemand.")))
        << outcome.strError.toStdString();
}

// A device node is written into and stays a device node; as root, where a rename could replace it.
TEST_F(PrintDrivers, PdfOntoADeviceNodeLeavesTheNode) {
    const QString node = m_dir.filePath(QStringLiteral("null"));
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no permission to make a device node";
    PrintOutcome outcome = PrintToPdf(m_host, node, QStringLiteral("Klausur.mrk"));
    EXPECT_TRUE(outcome.bOk) << outcome.strError.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(node).constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"null"})
        << "no temporary file left beside it";
}
#endif

TEST_F(PrintDrivers, PdfOverTheDocumentsOwnFileIsRefused) {
    const QString sheet = m_dir.filePath(QStringLiteral("bogen.mrk"));
    const QByteArray original("\x01"
                              "A"
                              "\x01"
                              "A"
                              "\x00",
                              5);
    {
        QFile f(sheet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
#ifdef _WIN32 // QFile::link makes a shortcut there, and no hard link is made here
    for (const QString& out : {sheet, m_dir.filePath(QStringLiteral("./bogen.mrk")),
                               m_dir.filePath(QStringLiteral("BOGEN.MRK"))}) {
#else
    const QString symlink = m_dir.filePath(QStringLiteral("verweis.pdf"));
    const QString hardlink = m_dir.filePath(QStringLiteral("zweitname.pdf"));
    ASSERT_TRUE(QFile::link(sheet, symlink));
    ASSERT_EQ(::link(QFile::encodeName(sheet).constData(), QFile::encodeName(hardlink).constData()), 0);
    for (const QString& out : {sheet, symlink, hardlink, m_dir.filePath(QStringLiteral("./bogen.mrk"))}) {
#endif
        m_host.m_astrEvents.clear();
        PrintOutcome outcome = PrintToPdf(m_host, out, QStringLiteral("bogen.mrk"), sheet);
        EXPECT_FALSE(outcome.bOk) << out.toStdString();
        EXPECT_TRUE(outcome.strError.contains(QStringLiteral("Datei, aus der gelesen wird")))
            << outcome.strError.toStdString();
        EXPECT_EQ(std::count(m_host.m_astrEvents.begin(), m_host.m_astrEvents.end(), "begin"), 0);
        QFile f(sheet);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), original);
    }
#ifndef _WIN32
    EXPECT_TRUE(QFileInfo(symlink).isSymLink());
#endif
    // Another name is no problem.
    EXPECT_TRUE(PrintToPdf(m_host, m_dir.filePath(QStringLiteral("bogen.pdf")), {}, sheet).bOk);
}
} // namespace
