// The folder the program works in, held by its path as well: a share whose FUSE daemon or
// server went away leaves the process in a dead folder even once the share is mounted again,
// and only the path leads back into it.
#pragma once

#include <string>

namespace tarnel {

class TWorkingFolder {
public:
    // The current working folder; an empty path when it cannot be named.
    TWorkingFolder();

    const std::string& Path() const noexcept { return m_path; }

    // Enters the folder of the path again when the current one can no longer be reached. A
    // folder that is still there, even a deleted one, is kept: the program never moves to
    // another folder of its own accord.
    void Reenter() const;

private:
    std::string m_path;
};

}  // namespace tarnel
