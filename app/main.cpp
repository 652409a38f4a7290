#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::puts("MarkReckon: das Hauptfenster folgt; diese Fassung baut nur die Bibliotheken.");
    return 0;
}
