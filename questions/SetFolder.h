// A question set's folder, held open. The core reads and writes a set's files by their names in
// it, never through the process's working folder, so that a program holds several sets at once
// and works on them from several threads. A copy is cheap and names the same open folder.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "NativeHandle.h"

namespace tarnel {

class TSetFolder {
public:
    // Opens the folder at `path` (UTF-8): absolute, or taken from the process's working folder
    // as it is now. Throws TIoFailure when it cannot be opened (none there, not a folder, no
    // right to it).
    explicit TSetFolder(const std::string& path);

    // The folder's absolute path (UTF-8), as it was when the folder was opened.
    const std::string& Path() const;
    // `name` (a path relative to the folder, UTF-8) as a path from the folder's: for what only
    // takes paths, and for messages.
    std::string PathOf(std::string_view name) const;
    // The open folder: on POSIX the descriptor every file of the set is opened by (openat and its
    // kin); on Windows, where files are opened by their full paths, none.
    TNativeHandle Handle() const;

    // The same folder opened again by its path, where the open one can no longer be reached (a
    // share whose FUSE daemon or server went away and came back); else this one. A folder that
    // is still there, even a removed one, is kept: the program never moves to another folder of
    // its own accord.
    TSetFolder Reopened() const;

private:
    struct TOpen;
    explicit TSetFolder(std::shared_ptr<const TOpen> open);
    std::shared_ptr<const TOpen> m_open;
};

}  // namespace tarnel
