#pragma once
// Standard output and error as the commands write them. What they write is bytes: UTF-8 text and
// the CSV tables, which must be the same on every system when they go into a file or a pipe.
#include <cstdio>
#include <string_view>

// Whether the stream is shown to someone as it is written (a terminal; on Windows a console), where
// a progress line is drawn; a file, a pipe or NUL is none.
bool IsTerminal(FILE* stream);

// Writes the UTF-8 bytes. Into a Windows console as their letters, so that umlauts show whatever
// its code page; everywhere else byte for byte, with no "\r" added. False when not all arrived.
bool WriteStream(FILE* stream, std::string_view bytes);
