#pragma once
#include <QLoggingCategory>

// Where a face the sheet asks for is replaced, drawn as outlines or left out of a PDF, and where
// fontconfig cannot be started early. Silent unless QT_LOGGING_RULES turns "markreckon.fonts" on.
Q_DECLARE_LOGGING_CATEGORY(lcFonts)
