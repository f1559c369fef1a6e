// The printable test's font on Windows: the "fonts" folder the setup puts beside the programs.
#include <windows.h>

#include <string>

#include "PrintableTest.h"
#include "ProgramFolder.h"

namespace tarnel {

std::string TPrintDetails::DefaultFontFolder() {
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty()) {
        return "fonts";
    }
    const std::wstring path = (folder / L"fonts").wstring();
    // libharu opens the font with the C library's fopen, which takes the ANSI code page.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), ansi.data(), bytes,
                        nullptr, nullptr);
    return ansi;
}

}  // namespace tarnel
