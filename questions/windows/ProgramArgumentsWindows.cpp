#include "ProgramArguments.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "WideText.h"

namespace tarnel {

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    int count = 0;
    const std::unique_ptr<wchar_t*, decltype(&::LocalFree)> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
    if (!wide) {
        // Out of memory: the ANSI arguments are better than none.
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8Of(wide.get()[i]));
    }
    return arguments;
}

}  // namespace tarnel
