#pragma once
// Windows's reasons in the program's German.
#include <QString>

namespace PrintService {
// The cause behind a Windows error code (GetLastError) as the print messages give it.
QString WindowsErrorText(unsigned long code);
} // namespace PrintService
