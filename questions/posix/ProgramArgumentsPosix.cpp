// On POSIX systems the arguments are the bytes the paths have: UTF-8 already.
#include "ProgramArguments.h"

namespace tarnel {

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tarnel
