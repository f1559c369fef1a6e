// The spelling files on Windows: the dictionary the setup puts beside the programs, the own
// words in the user's roaming application data, which follows the user between computers.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "ProgramFolder.h"
#include "SpellingPlaces.h"

namespace tarnel {

std::filesystem::path ShippedDictionary() {
    return ProgramFolder() / L"dictionaries" / L"cs_CZ";
}

std::filesystem::path UserSettingsFolder() {
    return PathFromEnvironment("APPDATA").value_or(ProgramFolder()) / L"tarnel";
}

std::string HunspellPath(const std::filesystem::path& file) {
    // The short name stands in for a folder the ANSI code page cannot spell (a portable copy in
    // a folder named in Russian on a Czech Windows), where the volume keeps short names.
    std::wstring path = std::filesystem::absolute(file).wstring();
    const DWORD shortLength = ::GetShortPathNameW(path.c_str(), nullptr, 0);
    if (shortLength > 0) {
        std::wstring shortPath(shortLength, L'\0');
        const DWORD written = ::GetShortPathNameW(path.c_str(), shortPath.data(), shortLength);
        if (written > 0 && written < shortLength) {
            shortPath.resize(written);
            path = shortPath;
        }
    }
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()),
                                            nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), ansi.data(),
                          bytes, nullptr, nullptr);
    return ansi;
}

std::optional<std::filesystem::path> PathFromEnvironment(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = ::_wgetenv(wideName.c_str());
    if (value == nullptr || *value == L'\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

}  // namespace tarnel
