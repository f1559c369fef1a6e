// The folder of the running program, where the package or the setup put what the programs ship
// beside them (the click, the fonts, the dictionary) and where a portable copy keeps its settings.
#pragma once

#include <filesystem>

namespace tarnel {

// The file whose presence beside the programs makes them a portable copy, as the portable .zip
// holds it: a copy carried on a stick, or unpacked where its user may write, keeps its
// settings (and the author's own dictionary) beside it and leaves nothing in the computer's
// registry.
inline constexpr const char* kPortableMarker = "portable.txt";

// Empty when the system cannot tell.
std::filesystem::path ProgramFolder();

}  // namespace tarnel
