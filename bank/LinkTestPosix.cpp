/*
 * Goes by the status alone, so it must describe the link itself, as symlink_status gives it.
 */
#include "LinkTest.h"

namespace tarnel {

bool IsLinkOrJunction(const std::filesystem::path&, const std::filesystem::file_status& status) {
    return status.type() == std::filesystem::file_type::symlink;
}

}  // namespace tarnel
