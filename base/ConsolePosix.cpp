/*
 * Answers for a POSIX stream through its descriptor and writes bytes through stdio unchanged.
 */
#include "base/Console.h"

#include <unistd.h>

bool IsTerminal(FILE* stream) {
    return ::isatty(::fileno(stream)) != 0;
}

bool WriteStream(FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}
