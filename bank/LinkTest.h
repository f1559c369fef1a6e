// Whether a folder's entry leads elsewhere: a symbolic link, or on Windows a junction or another
// reparse point, which std::filesystem may take for a plain folder.
#pragma once

#include <filesystem>

namespace tarnel {

bool IsLinkOrJunction(const std::filesystem::path& path,
                      const std::filesystem::file_status& status);

}  // namespace tarnel
