// The spelling files on Linux: Debian's dictionary, the settings under ~/.config/tarnel (or
// $XDG_CONFIG_HOME), as the programs' other settings.
#include <cstdlib>

#include "SpellingPlaces.h"

namespace tarnel {

std::filesystem::path ShippedDictionary() {
    return "/usr/share/hunspell/cs_CZ";
}

std::filesystem::path UserSettingsFolder() {
    if (const std::optional<std::filesystem::path> config =
            PathFromEnvironment("XDG_CONFIG_HOME")) {
        return *config / "tarnel";
    }
    return PathFromEnvironment("HOME").value_or("/") / ".config" / "tarnel";
}

std::string HunspellPath(const std::filesystem::path& file) {
    return file.string();
}

std::optional<std::filesystem::path> PathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

}  // namespace tarnel
