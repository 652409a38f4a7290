#include "start/ProcessSetup.h"

// fontconfig finds the PDF faces without Qt (print/FaceLookupPosix.cpp): nothing to hand in.
void UsePlatformPdfFaces() {}
