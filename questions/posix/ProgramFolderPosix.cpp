// The running program's folder on Linux: the link /proc keeps to its file.
#include "ProgramFolder.h"

namespace tarnel {

std::filesystem::path ProgramFolder() {
    std::error_code unknown;
    return std::filesystem::read_symlink("/proc/self/exe", unknown).parent_path();
}

}  // namespace tarnel
