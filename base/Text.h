#pragma once
#include "base/Win1252.h"

#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// A printf-style formatter for the program's own resource formats (%i %d %u %s %c %f %%, with flags,
// width and precision). Numbers always use a point, whatever the process locale; a mismatched or
// missing argument prints nothing instead of reading garbage.
// Format, arguments and result are Windows-1252.
using FmtArg = std::variant<int, double, CWin1252View, char>;
[[nodiscard]] CWin1252String Sprintf(CWin1252View format, std::initializer_list<FmtArg> args);

// A path with the separators of the user's system, as messages show it.
QString ShownPath(const QString& path);

// A whole number in decimal digits.
[[nodiscard]] CWin1252String DecimalText(long long value);

// Fixed-point number with a point as decimal separator ("%1.2f").
std::string FormatFixed(double value, int decimals);
