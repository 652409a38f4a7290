// The floor for any Qt program that prints: start, write one line into a PDF, end.
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setResolution(1200);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    painter.drawText(QPointF(1200, 1200), QStringLiteral("ERGEBNIS: 150 von 254 richtig (= 59.06%)."));
    return painter.end() ? 0 : 1;
}
