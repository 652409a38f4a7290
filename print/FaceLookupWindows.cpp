#include "print/FaceLookup.h"

#include "print/HbSheetFont.h"

#include <QCoreApplication>

// Without fontconfig the system's fonts are Qt's to find; the program hands in Qt's faces, which
// this layer cannot reach itself.
namespace {
CFaceSource* g_pFaces = nullptr;
PdfApplicationMaker g_makeApplication = nullptr;

// Until then nothing can be drawn, and the file says so rather than printing boxes.
class CNoFaces : public CFaceSource {
public:
    SheetFontPtr Font(const FontSpec&, double dPoints, bool, const DeviceMetrics& target) override {
        return std::make_shared<CHbSheetFont>(FaceFile{}, dPoints, target.dDpiY, 100);
    }
    QString NoUsableFontText() override { return NoFontText(); }
};
} // namespace

void UseQtPdfFaces(CFaceSource& faces, PdfApplicationMaker makeApplication) {
    g_pFaces = &faces;
    g_makeApplication = makeApplication;
}

CFaceSource& PdfFaceSource() {
    static CNoFaces none;
    return g_pFaces ? *g_pFaces : none;
}

bool PdfFacesNeedGuiApplication() {
    return true;
}

std::unique_ptr<QCoreApplication> MakePdfApplication(int& argc, char** argv) {
    if (g_makeApplication)
        return g_makeApplication(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}
