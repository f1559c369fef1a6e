// The core's UTF-8 paths and texts as Windows' UTF-16, and back.
#pragma once

#include <string>
#include <string_view>

namespace tarnel {

std::wstring WideOf(std::string_view utf8);
std::string Utf8Of(std::wstring_view wide);

// A path as the wide file services take it: '/' becomes '\'.
std::wstring WidePathOf(std::string_view utf8Path);

}  // namespace tarnel
