// What each system says about the places of the spelling files (SpellingFilesPosix.cpp,
// SpellingFilesWindows.cpp).
#pragma once

#include <filesystem>
#include <optional>

namespace tarnel {

// The shipped dictionary's path without its extension.
std::filesystem::path ShippedDictionary();
// The folder where the programs keep the user's settings.
std::filesystem::path UserSettingsFolder();
// A path from the environment; nothing when unset or empty.
std::optional<std::filesystem::path> PathFromEnvironment(const char* name);

}  // namespace tarnel
