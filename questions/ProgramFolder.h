// The folder of the running program, where the package or the setup put what the programs ship
// beside them (the click, the fonts, the dictionary) and where a portable copy keeps its settings.
#pragma once

#include <filesystem>

namespace tarnel {

// Empty when the system cannot tell.
std::filesystem::path ProgramFolder();

}  // namespace tarnel
