// What tarnel-register asks of the system beyond the core, one side for each platform
// (SystemPosix.cpp, SystemWindows.cpp).
#pragma once

#include <string>
#include <vector>

namespace register_tool {

// The program's arguments in UTF-8, the program's name first. Sets the console up to show the
// UTF-8 the program prints.
std::vector<std::string> Utf8Arguments(int argc, char* argv[]);

enum class TFolderCheck { Usable, Missing, NotEnterable, NotWritable };

// Whether `folder` (UTF-8) is a folder whose files can be reached; with `forWriting`, also
// whether files can be made in it.
TFolderCheck CheckSystemFolder(const std::string& folder, bool forWriting);

}  // namespace register_tool
