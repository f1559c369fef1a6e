// Windows reports changes to folders (ReadDirectoryChangesW), but not a network drive's made by
// other computers, nor every change a cloud drive's engine makes beneath its placeholders: no
// folder is vouched for, and the bank is looked at whole at every search, its listings giving
// each file's size and time at once.
#include "FolderWatch.h"

namespace tarnel {

struct TFolderWatch::TSystemWatch {};

TFolderWatch::TFolderWatch() = default;

TFolderWatch::~TFolderWatch() = default;

std::optional<std::size_t> TFolderWatch::Watch(const std::string&) {
    return std::nullopt;
}

TFolderChanges TFolderWatch::TakeChanges() {
    return {};
}

}  // namespace tarnel
