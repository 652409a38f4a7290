// Renders an SVG icon at several sizes into one Windows icon file: svg2ico IN.svg OUT.ico SIZE...
// Every size is stored as PNG, which Windows reads in icon files at any size since Vista.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
void Append16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Append32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: svg2ico IN.svg OUT.ico SIZE...\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    std::vector<std::pair<int, QByteArray>> images;
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 256) {
            std::fprintf(stderr, "svg2ico: the size %s is not between 1 and 256\n", argv[i]);
            return 2;
        }
        QImageReader reader(in, "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "svg2ico: cannot render %s: %s\n", argv[1],
                         qPrintable(reader.errorString()));
            return 1;
        }
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            std::fprintf(stderr, "svg2ico: cannot encode %s at %d pixels\n", argv[1], size);
            return 1;
        }
        images.emplace_back(size, png);
    }
    // The directory (reserved, type 1 = icon, count), one entry per image, then the images.
    QByteArray ico;
    Append16(ico, 0);
    Append16(ico, 1);
    Append16(ico, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (const auto& [size, png] : images) {
        // Width and height of 256 are written as 0; no palette, reserved, one plane, 32 bits a pixel.
        ico.append(static_cast<char>(size == 256 ? 0 : size));
        ico.append(static_cast<char>(size == 256 ? 0 : size));
        ico.append('\0');
        ico.append('\0');
        Append16(ico, 1);
        Append16(ico, 32);
        Append32(ico, static_cast<quint32>(png.size()));
        Append32(ico, offset);
        offset += static_cast<quint32>(png.size());
    }
    for (const auto& image : images)
        ico.append(image.second);
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.commit()) {
        std::fprintf(stderr, "svg2ico: cannot write %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
