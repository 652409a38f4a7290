#pragma once
// The name of a German locale (decimal comma) in this system's C library: Windows names its
// locales differently, and ./test.sh generates de_DE.UTF-8 on Linux.
inline const char* GermanLocaleName() {
#ifdef _WIN32
    return "German_Germany.1252";
#else
    return "de_DE.UTF-8";
#endif
}
