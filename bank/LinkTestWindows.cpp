/*
 * Asks the status first and then Windows for the reparse attribute, which junctions carry too; a
 * path whose attributes cannot be read counts as no link.
 */
#include <windows.h>

#include "LinkTest.h"

namespace tarnel {

bool IsLinkOrJunction(const std::filesystem::path& path,
                      const std::filesystem::file_status& status) {
    if (status.type() == std::filesystem::file_type::symlink) {
        return true;
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace tarnel
