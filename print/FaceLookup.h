#pragma once
#include "print/SheetFont.h"

// The faces of the PDF files the program writes itself. Where the system has fontconfig they are
// found through it and read by HarfBuzz: no Qt font database is built and no QGuiApplication
// runs. Elsewhere Qt's font database gives them, and that needs a QGuiApplication.
CFaceSource& PdfFaceSource();
bool PdfFacesNeedGuiApplication();
