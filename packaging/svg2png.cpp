// Renders the program's SVG icons to PNG at the hicolor sizes: svg2png IN.svg OUT_DIR NAME SIZE...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QGuiApplication is constructed, so this must come
    // first; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: svg2png IN.svg OUT_DIR NAME SIZE...\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        QImageReader reader(in, "svg");
        // Set before read() so that the SVG is drawn at the target size, not scaled up from a
        // finished bitmap. Each size gets its own reader, which starts again at the top of the
        // file.
        reader.setScaledSize(QSize(size, size));
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "svg2png: cannot render %s: %s\n", argv[1],
                         qPrintable(reader.errorString()));
            return 1;
        }
        // One arg(size) fills both %2 places: size 48 gives OUT_DIR/48x48/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        QDir().mkpath(dir);
        if (name.startsWith(QLatin1String("application-"))) {
            const QString mimeDir = QStringLiteral("%1/%2x%2/mimetypes").arg(outDir).arg(size);
            QDir().mkpath(mimeDir);
            // The .png suffix selects the format. A directory that could not be created shows up
            // here as a failed save; sizes already written stay.
            if (!image.save(mimeDir + QLatin1Char('/') + name + QStringLiteral(".png")))
                return 1;
        } else if (!image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            return 1;
        }
    }
    return 0;
}
