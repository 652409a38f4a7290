#pragma once
#include <QIcon>
#include <QString>

// An icon whose SVG is read only when it is first drawn, so a run that never shows a window
// (printing from the command line) does not parse the toolbar's pictures.
QIcon LazyIcon(const QString& path);

// The program's icon of that resource path, read now: the SVG itself where Qt draws SVG, else its
// PNG renderings made at build time.
QIcon ProgramIcon(const QString& path);
