#pragma once
// Whether bytes can be the start of a sheet as this program writes it, without reading the rest:
// lets a reader that takes any file tell a sheet from a text without opening every file twice.
#include <cstdint>
#include <string_view>

// False when `head`, the first bytes of a file of nFileSize bytes, cannot begin such a sheet: a
// control character inside a string, or lengths that do not end at the file's last byte. True
// means only that the file is worth opening as a sheet.
bool CouldBeOwnSheet(std::string_view head, int64_t nFileSize);
