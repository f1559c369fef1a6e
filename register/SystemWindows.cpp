// tarnel-register on Windows: the arguments come as UTF-16 and are taken as UTF-8, the console
// is told that the program writes UTF-8, and the set's folder is looked at by its wide name.
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "LongPaths.h"
#include "ProgramArguments.h"
#include "System.h"
#include "WideText.h"

namespace register_tool {

namespace {

// The console's code page as it was, given back when the program ends: the console outlives it.
struct TConsoleCodePage {
    UINT previous = ::GetConsoleOutputCP();
    TConsoleCodePage() { ::SetConsoleOutputCP(CP_UTF8); }
    ~TConsoleCodePage() {
        // What is still buffered is UTF-8 too.
        std::cout.flush();
        std::fflush(stdout);
        std::fflush(stderr);
        ::SetConsoleOutputCP(previous);
    }
};

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char* argv[]) {
    static const TConsoleCodePage utf8Console;
    return tarnel::ProgramArguments(argc, argv);
}

// Windows tells what a user may do in a folder only by trying, so a folder that cannot be
// entered is found out when the set is opened, and a read-only one when the register is
// written, with nothing written either. Paths of any length are taken (LongPaths.h): the set is
// never the working folder, whose length Windows limits.
TFolderCheck CheckSystemFolder(const std::string& folder, bool /*forWriting*/) {
    const std::wstring path = tarnel::WidePathOf(folder);
    const DWORD attributes = ::GetFileAttributesW(tarnel::LongPathOf(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return TFolderCheck::Missing;
    }
    return TFolderCheck::Usable;
}

}  // namespace register_tool
