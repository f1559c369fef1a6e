// What a set's folder is on every platform: its open folder and its path, shared by its copies.
#include "SetFolder.h"

#include "SetFolderOpen.h"

namespace tarnel {

TSetFolder::TSetFolder(std::shared_ptr<const TOpen> open) : m_open(std::move(open)) {}

const std::string& TSetFolder::Path() const {
    return m_open->path;
}

TNativeHandle TSetFolder::Handle() const {
    return m_open->folder.Get();
}

}  // namespace tarnel
