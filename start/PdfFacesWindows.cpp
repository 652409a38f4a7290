// The PDF faces of a system without fontconfig: Qt's font database, under a QGuiApplication. Apart
// from the rest of the process set-up, whose own names <windows.h> would clash with.
#include "paint/QtFaces.h"
#include "print/FaceLookup.h"
#include "start/ProcessSetup.h"

#include <QGuiApplication>
#include <memory>

void UsePlatformPdfFaces() {
    UseQtPdfFaces(QtFaceSource(), [](int& argc, char** argv) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QGuiApplication>(argc, argv);
    });
}
