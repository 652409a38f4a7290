#pragma once
#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// Program texts are Windows-1252 bytes; QString only at the widget boundary.
QString FromAnsi(std::string_view bytes);
// The characters the 256 bytes stand for, in byte order (FromAnsi of 0 to 255), made once.
const QString& AnsiCharacters();
// Characters that Windows-1252 cannot hold become '?'.
std::string ToAnsi(const QString& text);
char ToAnsiChar(QChar c);

// Upper case as an ES_UPPERCASE field converts it: a letter whose capital Windows-1252 cannot hold
// (such as the micro sign) stays as it is instead of becoming '?' later.
QString UpperCaseAnsi(QString text);
// The same on Windows-1252 bytes: what the field would hold after taking them.
std::string UpperCaseAnsi(std::string bytes);

// A printf-style formatter for the program's own resource formats (%i %d %u %s %c %f %%, with flags,
// width and precision). Numbers always use a point, whatever the process locale; a mismatched or
// missing argument prints nothing instead of reading garbage.
using FmtArg = std::variant<int, double, std::string, char>;
std::string Sprintf(std::string_view format, std::initializer_list<FmtArg> args);

// A path with the separators of the user's system, as messages show it.
QString ShownPath(const QString& path);

// Fixed-point number with a point as decimal separator ("%1.2f").
std::string FormatFixed(double value, int decimals);
