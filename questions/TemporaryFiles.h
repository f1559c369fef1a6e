// The hidden temporary files every save writes first, and clearing away those that a killed
// editor left behind.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "SetFolder.h"

namespace tarnel {

class TFolderListing;

// The age after which a temporary file can only be a leftover: no save takes that long.
inline constexpr std::time_t kStaleTemporaryAge = 24 * 60 * 60;

// A fresh random temporary file name: ".tarnel-" followed by 16 lowercase hex digits and
// ".tmp".
std::string TemporaryName();

// True for a file name of exactly the temporary-name pattern.
bool IsTemporaryName(std::string_view name);

// Removes the regular files of the temporary-name pattern in the set's folder whose last change
// lies more than kStaleTemporaryAge before `now`. Younger ones may still be written by another
// editor and stay; so does every other name. Returns how many it removed. A listing of the
// folder made a moment ago saves listing it again: a file made since is young anyway.
int RemoveStaleTemporaryFiles(const TSetFolder& set, std::time_t now,
                              const TFolderListing* listing = nullptr);

}  // namespace tarnel
