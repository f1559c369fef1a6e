// tarnel-register on POSIX systems: arguments and paths are UTF-8 bytes already.
#include <sys/stat.h>
#include <unistd.h>

#include "ProgramArguments.h"
#include "System.h"

namespace register_tool {

std::vector<std::string> Utf8Arguments(int argc, char* argv[]) {
    return tarnel::ProgramArguments(argc, argv);
}

TFolderCheck CheckSystemFolder(const std::string& folder, bool forWriting) {
    struct stat entry {};
    if (::stat(folder.c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode)) {
        return TFolderCheck::Missing;
    }
    if (::access(folder.c_str(), X_OK) != 0) {
        return TFolderCheck::NotEnterable;
    }
    if (forWriting && ::access(folder.c_str(), W_OK | X_OK) != 0) {
        return TFolderCheck::NotWritable;
    }
    return TFolderCheck::Usable;
}

}  // namespace register_tool
