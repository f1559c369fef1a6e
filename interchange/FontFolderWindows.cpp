// The printable test's font on Windows: the "fonts" folder the setup puts beside the programs.
#include <windows.h>

#include <string>

#include "Interchange.h"

namespace tarnel {

std::string TExportDetails::DefaultFontFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return "fonts";
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    path += L"fonts";
    // libharu opens the font with the C library's fopen, which takes the ANSI code page.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string folder(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), folder.data(),
                        bytes, nullptr, nullptr);
    return folder;
}

}  // namespace tarnel
