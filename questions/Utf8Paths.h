// File-system paths and the UTF-8 text the programs speak in: the same bytes on Linux, a wide
// path on Windows.
#pragma once

#include <filesystem>
#include <string>

namespace tarnel {

std::filesystem::path PathOfUtf8(const std::string& utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

}  // namespace tarnel
