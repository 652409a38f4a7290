#include "print/FontLog.h"

// Warnings only by default: the fallbacks are meant to go unnoticed by the user.
Q_LOGGING_CATEGORY(lcFonts, "markreckon.fonts", QtWarningMsg)
