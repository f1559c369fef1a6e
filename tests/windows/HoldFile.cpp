// Holds a file as another program would (the game reading it, an antivirus scan): open without
// any sharing for the given milliseconds, then let go. Says "held" once it holds it.
//   hold-file PATH MILLISECONDS
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        return 2;
    }
    const HANDLE held = ::CreateFileW(arguments[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    ::Sleep(static_cast<DWORD>(std::wcstoul(arguments[2], nullptr, 10)));
    ::CloseHandle(held);
    ::LocalFree(arguments);
    return 0;
}
