#pragma once
#include "print/SheetFont.h"

#include <memory>

class QCoreApplication;

// The faces of the PDF files the program writes itself. Where the system has fontconfig they are
// found through it and read by HarfBuzz: no Qt font database is built, no QGuiApplication runs and
// the process needs no QtGui. Elsewhere Qt's font database gives them (paint/), handed in by the
// program before its first PDF, and that needs a QGuiApplication.
CFaceSource& PdfFaceSource();
bool PdfFacesNeedGuiApplication();
// The application object of a process that writes PDFs and shows no window.
std::unique_ptr<QCoreApplication> MakePdfApplication(int& argc, char** argv);

#ifdef _WIN32
using PdfApplicationMaker = std::unique_ptr<QCoreApplication> (*)(int& argc, char** argv);
void UseQtPdfFaces(CFaceSource& faces, PdfApplicationMaker makeApplication);
#endif
