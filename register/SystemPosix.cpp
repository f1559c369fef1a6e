// tarnel-register on POSIX systems: arguments and paths are UTF-8 bytes already.
#include <sys/stat.h>
#include <unistd.h>

#include "ProgramArguments.h"
#include "System.h"

namespace register_tool {

std::vector<std::string> Utf8Arguments(int argc, char* argv[]) {
    return tarnel::ProgramArguments(argc, argv);
}

TFolderEntry EnterSystemFolder(const std::string& folder, bool forWriting) {
    struct stat entry {};
    if (::stat(folder.c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode)) {
        return TFolderEntry::Missing;
    }
    if (::chdir(folder.c_str()) != 0) {
        return TFolderEntry::NotEnterable;
    }
    if (forWriting && ::access(".", W_OK | X_OK) != 0) {
        return TFolderEntry::NotWritable;
    }
    return TFolderEntry::Entered;
}

}  // namespace register_tool
