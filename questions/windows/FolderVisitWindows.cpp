// Visiting a folder on Windows, where the working folder is kept by its path.
#include <windows.h>

#include "FolderVisit.h"
#include "IoFailure.h"
#include "WideText.h"
#include "WorkingFolder.h"

namespace tarnel {

TFolderVisit::TFolderVisit(const std::string& folder) : m_back(TWorkingFolder().Path()) {
    if (m_back.empty()) {
        throw TIoFailure(IoCode::FileNotFound);
    }
    if (!::SetCurrentDirectoryW(WidePathOf(folder).c_str())) {
        ThrowLastIoFailure();
    }
}

TFolderVisit::~TFolderVisit() {
    // A folder renamed during the visit is not found again; the next file operation says so.
    [[maybe_unused]] const BOOL back = ::SetCurrentDirectoryW(WidePathOf(m_back).c_str());
}

}  // namespace tarnel
