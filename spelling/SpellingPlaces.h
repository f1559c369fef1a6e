// What each system says about the places of the spelling files (SpellingFilesPosix.cpp,
// SpellingFilesWindows.cpp).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarnel {

// The shipped dictionary's path without its extension.
std::filesystem::path ShippedDictionary();
// The folder where the programs keep the user's settings.
std::filesystem::path UserSettingsFolder();
// The file's path as Hunspell opens it: with the C++ library's narrow streams, which on Windows
// take the ANSI code page.
std::string HunspellPath(const std::filesystem::path& file);
// A path from the environment; nothing when unset or empty.
std::optional<std::filesystem::path> PathFromEnvironment(const char* name);

}  // namespace tarnel
