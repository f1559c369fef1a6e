// What a set's folder holds while it is open, each platform's side filling it in
// (SetFolderPosix.cpp, SetFolderWindows.cpp).
#pragma once

#include <string>

#include "FileHandle.h"
#include "SetFolder.h"

namespace tarnel {

struct TSetFolder::TOpen {
    std::string path;    // absolute, UTF-8
    TFileHandle folder;  // POSIX only
};

}  // namespace tarnel
