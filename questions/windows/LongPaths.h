// Paths of any length for the wide file calls. Without the "\\?\" prefix they stop at MAX_PATH
// (260 with the closing NUL), unless the program is long-path aware and the LongPathsEnabled
// policy is set too; Qt's own file calls add the prefix themselves.
#pragma once

#include <cstddef>
#include <string>

namespace tarnel {

// `path` (relative to the working folder, or absolute) as the wide calls take it: unchanged
// while it is short enough without the prefix; else absolute, with "\\?\" ("\\?\UNC\" for a
// share). The prefixed form is made by GetFullPathNameW, which removes "." and ".." and trailing
// dots and spaces as the calls would without the prefix, so both forms name the same file.
std::wstring LongPathOf(const std::wstring& path);

// The longest absolute path a working folder may have: SetCurrentDirectoryW adds a backslash and
// a NUL within MAX_PATH, whatever the manifest and the LongPathsEnabled policy say.
constexpr std::size_t kLongestWorkingFolder = 260 - 2;

// `path` made absolute as Windows makes it (GetFullPathNameW); `path` itself where it cannot.
std::wstring FullPathOf(const std::wstring& path);

// How many characters `path` has once made absolute, as a working folder would be named.
std::size_t FullPathLength(const std::wstring& path);

}  // namespace tarnel
