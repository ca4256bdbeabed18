#include <windows.h>
// (after windows.h)
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>

#include "hosts/common/program_arguments.h"
#include "platform/paths.h"

namespace hosts {

// argv is in the ANSI code page, which cannot hold every name: the wide command line can.
std::vector<std::string> programArguments(int, char**) {
    // A windowed program started from a command prompt has no standard streams: it takes the
    // prompt's console, so that --help, --version and its messages show there.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Our messages are UTF-8; a console shows them so.
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(platform::utf8FromPath(std::filesystem::path(wide[i])));
    LocalFree(wide);
    return arguments;
}

}  // namespace hosts
