/* Loads every DLL named on the command line the way the program would find its dependencies (the
 * package's top folder first) and reports each one that does not load, with Windows' reason.
 * loadcheck PACKAGE_DIR DLL...   exit status 0 only when every DLL loaded. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static void print_reason(DWORD code) {
    wchar_t text[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text,
                             sizeof text / sizeof text[0], NULL);
    while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' '))
        text[--n] = 0;
    wprintf(L" (error %lu%ls%ls)\n", (unsigned long)code, n ? L": " : L"", n ? text : L"");
}

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fwprintf(stderr, L"usage: loadcheck PACKAGE_DIR DLL...\n");
        return 2;
    }
    /* Plugins in subfolders find the Qt libraries beside the program; so does this check. */
    if (!SetDllDirectoryW(argv[1])) {
        wprintf(L"FAIL cannot search %ls", argv[1]);
        print_reason(GetLastError());
        return 2;
    }
    /* A missing dependency must come back as an error, not as a message box nobody answers. */
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        HMODULE module = LoadLibraryExW(argv[i], NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module) {
            ++failures;
            wprintf(L"FAIL %ls", argv[i]);
            print_reason(GetLastError());
            continue;
        }
        /* A library of the same name from elsewhere would hide a missing file of the package. */
        wchar_t loaded[MAX_PATH * 4];
        DWORD len = GetModuleFileNameW(module, loaded, sizeof loaded / sizeof loaded[0]);
        wchar_t wanted[MAX_PATH * 4];
        DWORD wlen = GetFullPathNameW(argv[i], sizeof wanted / sizeof wanted[0], wanted, NULL);
        if (len == 0 || wlen == 0 || _wcsicmp(loaded, wanted) != 0) {
            ++failures;
            wprintf(L"FAIL %ls loaded as %ls\n", argv[i], len ? loaded : L"?");
            continue;
        }
        wprintf(L"ok %ls\n", argv[i]);
    }
    fflush(stdout);
    return failures ? 1 : 0;
}
