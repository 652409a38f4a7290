// Reference windows for the start-up time: `bench_ref_window` shows a main window with a menu, a
// label, a line edit and a status bar; `bench_ref_window --empty` an empty QMainWindow.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (!(argc > 1 && std::strcmp(argv[1], "--empty") == 0)) {
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Datei"));
        file->addAction(QStringLiteral("&Öffnen..."));
        file->addAction(QStringLiteral("&Speichern"));
        file->addSeparator();
        file->addAction(QStringLiteral("&Beenden"), &app, &QApplication::quit);
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(new QLabel(QStringLiteral("1. Deine Antworten eingeben/importieren")));
        layout->addWidget(new QLineEdit);
        window.setCentralWidget(central);
        window.statusBar()->showMessage(QStringLiteral("Bereit"));
    }
    window.show();
    return app.exec();
}
