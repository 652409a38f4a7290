// Shows the form as the program does, fills it a little and saves a picture of the window.
#include "strings/MarkReckonInfo.h"
#include "window/MarkReckonView.h"
#include "window/Resource.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetProgramInfo(MarkReckonProgramInfo());
    QApplication::setCursorFlashTime(0); // the caret stays visible for the picture
    if (argc < 2)
        return 2;
    CMarkReckonDoc doc;
    doc.OnNewDocument();
    doc.m_data.m_strAnswers = "ABCDEABCDEAACCDDBBEEABCDEABCDE";
    doc.m_data.m_strSolutions = "ABCDEABCDEAACC*DBBEEABCDEABCDA";
    doc.m_data.m_strComment = "Physikum Herbst, Tag 1";
    QMainWindow window;
    auto* view = new CMarkReckonView;
    view->SetDocument(&doc);
    window.setCentralWidget(view);
    view->OnInitialUpdate();
    window.resize(view->widget()->size() + QSize(4, 4));
    window.setWindowTitle("Unbenannt - MarkReckon");
    window.show();
    QString out = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(500, [&] {
        window.activateWindow();
        view->m_editAnswers->setFocus();
        view->m_editAnswers->setCursorPosition(5);
        // As a click there would: the field reports its new caret position.
        QCoreApplication::postEvent(view->m_editAnswers,
                                    new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    QTimer::singleShot(1200, [&] {
        window.grab().save(out);
        app.quit();
    });
    return app.exec();
}
