#include "base/Console.h"
#include "base/NativeNameWindows.h"

#include "base/WinApiWindows.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {
HANDLE HandleOf(FILE* stream) {
    const int fd = ::_fileno(stream);
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// The bytes of a letter that a write cut in two wait for the rest, one tail per stream.
std::string& PendingOf(FILE* stream) {
    static std::string out, err, other;
    return stream == stdout ? out : stream == stderr ? err : other;
}

// In text mode the C library would turn every "\n" into "\r\n".
void BinaryOnce(FILE* stream) {
    static bool bOut = false, bErr = false;
    bool& bDone = stream == stdout ? bOut : bErr;
    if ((stream == stdout || stream == stderr) && !bDone) {
        bDone = true;
        std::fflush(stream);
        // A program without a console may have no descriptor there at all.
        if (const int fd = ::_fileno(stream); fd >= 0)
            ::_setmode(fd, _O_BINARY);
    }
}
} // namespace

bool IsWindowsConsole(void* handle) {
    DWORD mode = 0;
    // _isatty says yes to NUL and every other character device; only a console has a mode.
    return handle && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(static_cast<HANDLE>(handle)) == FILE_TYPE_CHAR &&
           ::GetConsoleMode(static_cast<HANDLE>(handle), &mode);
}

bool WriteToConsole(void* handle, std::string_view bytes, std::string& pending) {
    std::string text = pending + std::string(bytes);
    // A sequence cut at the end waits for its other bytes.
    size_t end = text.size();
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (need > back)
            end = text.size() - back;
        break;
    }
    pending = text.substr(end);
    if (end == 0)
        return true;
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(end), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(end), wide.data(), n);
    // Old consoles take no more than some kilobytes at once; a pair of surrogates stays together.
    constexpr size_t kPiece = 8192;
    for (size_t at = 0; at < wide.size();) {
        size_t count = std::min(kPiece, wide.size() - at);
        if (count < wide.size() - at && wide[at + count - 1] >= 0xD800 && wide[at + count - 1] <= 0xDBFF)
            --count;
        DWORD written = 0;
        if (!::WriteConsoleW(static_cast<HANDLE>(handle), wide.data() + at, static_cast<DWORD>(count),
                             &written, nullptr) ||
            written == 0)
            return false;
        at += written;
    }
    return true;
}

bool IsTerminal(FILE* stream) {
    return IsWindowsConsole(HandleOf(stream));
}

bool WriteStream(FILE* stream, std::string_view bytes) {
    const HANDLE handle = HandleOf(stream);
    if (IsWindowsConsole(handle)) {
        std::fflush(stream);
        return WriteToConsole(handle, bytes, PendingOf(stream));
    }
    BinaryOnce(stream);
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}
