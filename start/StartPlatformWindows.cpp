#include "start/StartPlatform.h"

// Windows has one platform, its own, and every interactive session has a desktop for it; a PDF run
// draws on it without showing anything. What remains (a service session without a desktop, a
// -platform Qt does not know) is the start guard's to report.
void PreparePrintPlatform(int, char**) {}

bool CheckWindowPlatform(int, char**) {
    return true;
}
