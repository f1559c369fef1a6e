// A stay in another question set's folder: the working folder is that folder until the visit
// ends, and the one it was before again after, on every path. The working folder belongs to the
// whole process: while a visit lasts, nothing else may open files by relative paths.
#pragma once

#include <string>

namespace tarnel {

class TFolderVisit {
public:
    // Enters `folder` (UTF-8). Throws TIoFailure when it cannot, staying where it was.
    explicit TFolderVisit(const std::string& folder);
    ~TFolderVisit();
    TFolderVisit(const TFolderVisit&) = delete;
    TFolderVisit& operator=(const TFolderVisit&) = delete;

private:
    std::string m_back;     // the folder left, by its path (Windows)
    int m_backHandle = -1;  // and by a handle (POSIX), which a rename of its path cannot mislead
};

}  // namespace tarnel
