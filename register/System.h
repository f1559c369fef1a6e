// What tarnel-register asks of the system beyond the core, one side for each platform
// (SystemPosix.cpp, SystemWindows.cpp).
#pragma once

#include <string>
#include <vector>

namespace register_tool {

// The program's arguments in UTF-8, the program's name first. Sets the console up to show the
// UTF-8 the program prints.
std::vector<std::string> Utf8Arguments(int argc, char* argv[]);

// TooLong: Windows refused a working folder whose path is longer than it allows one without the
// LongPathsEnabled policy.
enum class TFolderEntry { Entered, Missing, NotEnterable, TooLong, NotWritable };

// Makes `folder` (UTF-8) the working folder; with `forWriting`, also tells whether files can be
// made in it.
TFolderEntry EnterSystemFolder(const std::string& folder, bool forWriting);

}  // namespace register_tool
