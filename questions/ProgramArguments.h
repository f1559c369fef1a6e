// The arguments a program was started with, as the core takes paths: in UTF-8.
#pragma once

#include <string>
#include <vector>

namespace tarnel {

// The arguments in UTF-8, the program's name first. On Windows they are read from the wide
// command line: `argv` holds them in the ANSI code page (Windows-1250 on a Czech system), which
// cannot hold every character of a folder's name, and the core would read its bytes as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

}  // namespace tarnel
