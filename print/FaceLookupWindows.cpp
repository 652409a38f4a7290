#include "print/FaceLookup.h"

#include "print/QtFaces.h"

// Without fontconfig the system's fonts are Qt's to find.
CFaceSource& PdfFaceSource() {
    return QtFaceSource();
}

bool PdfFacesNeedGuiApplication() {
    return true;
}
