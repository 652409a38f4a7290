#include "start/ProcessSetup.h"

#include "base/Console.h"
#include "start/CommandLine.h"

#include "base/WinApiWindows.h"

#include <io.h>
#include <shellapi.h>

#include <QByteArray>
#include <string_view>

bool WriteText(FILE* stream, const QString& text) {
    // A console gets the letters themselves, a file or a pipe UTF-8 bytes without "\r", as the
    // scoring commands write theirs.
    const QByteArray bytes = text.toUtf8();
    const bool written =
        WriteStream(stream, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    return written && std::fflush(stream) == 0 && !std::ferror(stream);
}

QStringList ProgramArguments(int, char**) {
    // argv holds the ANSI code page's version of each argument ('?' for what it lacks); the wide
    // command line has every name as the user typed it.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return {};
    QStringList args;
    for (int i = 1; i < count; ++i)
        args << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return SplitQtOptionValues(args);
}

void UseParentConsole() {
    // markreckon.com, the console build, is the supported way to run the commands: the console waits
    // for it and sees its exit status. The window build started from a console is given the console's
    // streams as a courtesy, so that --help and errors are not lost; the prompt does not wait for it.
    // A stream that already goes somewhere (a file, a pipe, the console build's own) is kept.
    auto missing = [](DWORD id) {
        HANDLE handle = GetStdHandle(id);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool out = missing(STD_OUTPUT_HANDLE);
    const bool err = missing(STD_ERROR_HANDLE);
    if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (out && std::freopen("CONOUT$", "w", stdout))
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (err && std::freopen("CONOUT$", "w", stderr))
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
}
