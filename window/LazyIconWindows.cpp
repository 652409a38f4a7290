#include "window/LazyIcon.h"

#include <QFile>

// Windows' Qt has no SVG support: the build renders every icon at these sizes into
// ":/icons/png/NAME-SIZE.png" (window/CMakeLists.txt).
QIcon ProgramIcon(const QString& path) {
    QString name = path.section(QLatin1Char('/'), -1);
    name.chop(name.endsWith(QLatin1String(".svg")) ? 4 : 0);
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256}) {
        const QString file = QStringLiteral(":/icons/png/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}
