// The print drivers: the sequence of calls, the print dialog, direct printing, preview, set-up and
// PDF output, and their failures as German texts.
#include "SheetHost.h"
#include "framework/PrintDialogs.h"

#include <QAbstractPrintDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
using Events = std::vector<std::string>;

int PdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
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
        EXPECT_EQ(PdfPages(m_strOut), 2);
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
    EXPECT_EQ(PdfPages(m_strOut), 1);

    // All pages again: the range of the last run does not stick.
    m_host.m_astrEvents.clear();
    m_dialog = [](PrintDialogRequest& request) {
        request.pPrinter->setPrintRange(QPrinter::AllPages);
        return IDOK;
    };
    EXPECT_TRUE(PrintWithDialog(m_host, nullptr).bOk);
    EXPECT_EQ(m_host.m_astrEvents, (Events{"prepare", "begin", "print 1", "print 2", "end"}));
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
    if (geteuid() != 0) { // root writes anywhere
        const QString locked = m_dir.filePath(QStringLiteral("gesperrt"));
        QDir().mkdir(locked);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        cases.push_back({locked + QStringLiteral("/aus.pdf"), QStringLiteral("nicht geschrieben")});
    }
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
    EXPECT_EQ(PdfPages(path), 2);
    EXPECT_TRUE(m_requests.empty());
}

TEST(PrintInfo, PageNumbersAreSixteenBit) {
    CPrintInfo info;
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.m_nCurPage, 1u);
    info.SetMaxPage(7);
    EXPECT_EQ(info.GetMaxPage(), 7u);
    info.SetMaxPage(0x10003);
    EXPECT_EQ(info.GetMaxPage(), 3u);
}
} // namespace
