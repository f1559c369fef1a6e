// The system's file services the core's shared code uses, one implementation per platform
// (FileSystemPosix.cpp, FileSystemWindows.cpp). Paths are UTF-8, relative to the working folder
// unless absolute; every failure is a TIoFailure with the system's own error.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

#include "FileHandle.h"

namespace tarnel {

// Opens a file for reading. A folder is refused, at the latest by the first read.
TFileHandle OpenForReading(const std::string& path);

// Reads up to `size` bytes; 0 at the end of the file.
std::size_t ReadSome(TNativeHandle file, char* buffer, std::size_t size);

// Opens a folder, so that its entries can be listed (TFolderListing::List) or files made in it
// while it stays the folder it was, whatever happens to its path.
TFileHandle OpenFolder(const std::string& folder);

// True when anything at all stands under the path: a file, a folder, a link, a dangling one too.
bool EntryExists(const std::string& path);

// Makes an empty file under the path, only while nothing stands there: false when something
// does. The claim the saves make, on every file system a set is kept on.
bool ClaimName(const std::string& path);

// When the file was last changed; nothing when there is none.
std::optional<std::time_t> LastChange(const std::string& path);

// Removes a file (never a folder); false when there was none.
bool RemoveFile(const std::string& path);

// The local time of the user's time zone.
std::tm LocalTime(std::time_t moment);

// The failure of a name that another program took each time it was about to be ours.
[[noreturn]] void ThrowNameTaken();

}  // namespace tarnel
