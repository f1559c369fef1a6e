// Remembering the working folder's path on Windows.
#include <windows.h>

#include <string>

#include "WideText.h"
#include "WorkingFolder.h"

namespace tarnel {

TWorkingFolder::TWorkingFolder() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (length >= path.size()) {
        path.resize(length);
        length = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    }
    if (length > 0 && length < path.size()) {
        path.resize(length);
        m_path = Utf8Of(path);
    }
}

// Windows keeps the working folder by its path: a share that comes back is the same folder
// again without being entered anew.
void TWorkingFolder::Reenter() const {}

}  // namespace tarnel
