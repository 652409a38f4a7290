// From start to printed sheet without a mouse: Tab in template order, typing, the evaluate button
// by keyboard, the summary box, then Ctrl+P.
#include "support/Scripted.h"
#include "widgets/PrintDialogs.h"
#include "window/MainFrame.h"
#include "window/MarkReckonApp.h"
#include "window/MarkReckonView.h"
#include "window/Resource.h"

#include "support/ProgramRun.h"
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

TEST(Keyboard, FromStartToPrintedSheet) {
    InitProgramResources();
    CMainFrame frame;
    ASSERT_TRUE(frame.OnNewDocumentAtStart());
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    CMarkReckonView* view = frame.GetActiveView();
    auto at = [view](int id) { return view->GetDlgItem(id); };

    // The answers field has the focus at start.
    EXPECT_EQ(QApplication::focusWidget(), at(IDC_ANSWERS));
    QTest::keyClicks(QApplication::focusWidget(), "abcde");
    // Tab walks the form in template order.
    for (int id : {IDC_ANSWERS_POS, IDC_ANSWERS_COUNT, IDC_BROWSE_ANSWERS, IDC_SOLUTIONS}) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), at(id)) << id;
    }
    QTest::keyClicks(QApplication::focusWidget(), "abc*a");
    for (int id : {IDC_SOLUTIONS_POS, IDC_SOLUTIONS_COUNT, IDC_BROWSE_SOLUTIONS, IDC_COMMENT, IDC_EVALUATE}) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), at(id)) << id;
    }
    Scripted::ExpectBox(IDOK); // the summary
    Key(Qt::Key_Space);
    ASSERT_TRUE(view->m_bEvaluated);
    EXPECT_NE(Scripted::Boxes().at(0).text.find("3 richtige Antworten"), std::string::npos);

    // Ctrl+P: the print dialog (accepted), the sheet on the printer, here a PDF file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("gedruckt.pdf");
    PrintHooks hooks;
    hooks.printers = [] { return QStringList{"Büro"}; };
    hooks.defaultPrinter = [] { return QString("Büro"); };
    hooks.dialog = [](PrintDialogRequest& request) {
        request.pPrinter->setPrintRange(QPrinter::AllPages);
        return IDOK;
    };
    hooks.beforeRun = [&](QPrinter& printer, const QString&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    SetPrintHooks(hooks);
    Key(Qt::Key_P, Qt::ControlModifier);
    SetPrintHooks({});
    ASSERT_TRUE(QFile::exists(pdf));
    const QString out = PdfText(pdf);
    EXPECT_TRUE(out.contains("ERGEBNIS: 3 von 4 richtig")) << out.toStdString();
    frame.GetActiveDocument()->SetModifiedFlag(FALSE);
}
} // namespace
