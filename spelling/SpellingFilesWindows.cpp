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

std::optional<std::filesystem::path> PathFromEnvironment(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = ::_wgetenv(wideName.c_str());
    if (value == nullptr || *value == L'\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

}  // namespace tarnel
