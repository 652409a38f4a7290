#include "window/LazyIcon.h"

// Qt's SVG icon engine draws the program's icons at every size.
QIcon ProgramIcon(const QString& path) {
    return QIcon(path);
}
