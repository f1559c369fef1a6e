// Writing a file so that it is never seen half-written: the bytes go to a hidden temporary file
// in the target's folder, which is flushed to the disk and only then put in place in one step.
// Whatever the path, the file lands inside the working folder, as a regular file: a path that
// leaves it, or passes through a symbolic link, is refused.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace tarnel {

class TSaveFile {
public:
    enum class TPlacement {
        // The file takes a name that holds nothing yet, and never replaces what another
        // process put there meanwhile: by a no-replace rename, else a hard link, else (FAT,
        // exFAT, cloud drives) an exclusive claim of the name that the whole file is then
        // renamed over.
        NewName,
        // The file replaces the old one of that name, keeping its permission bits. A symbolic
        // link of that name is itself replaced by the file; what it points to stays as it was.
        // An old file without any write permission bit is read-only and is not replaced, even
        // for root.
        Replace,
    };

    // `path` is a file-system path (UTF-8) relative to the working folder. Opens its folder
    // and creates the temporary file there; fails as creating the target itself would, and
    // with "Invalid filename" for a path that is absolute, has a ".." component or passes
    // through a symbolic link.
    TSaveFile(const std::string& path, TPlacement placement);
    TSaveFile(const TSaveFile&) = delete;
    TSaveFile& operator=(const TSaveFile&) = delete;

    void Write(std::string_view bytes);
    // `text` followed by CR LF.
    void WriteLine(std::string_view text);

    // Flushes, syncs and puts the file in place. With NewName, false when the name holds
    // something by now; nothing is replaced then, and the temporary file goes with the object.
    bool Commit();

private:
    // A name in the target's folder that this save made (the temporary file, a claim), removed
    // with the object unless the file was put in place.
    struct TTemporaryName {
        int folder = -1;
        std::string name;
        bool placed = false;
        ~TTemporaryName();
    };

    bool PlaceUnderNewName();
    bool PlaceOverClaim();
    void Flush();
    void WriteOut(std::string_view bytes);

    TPlacement m_placement;
    // Opened before and closed after the names made in it.
    TFileDescriptor m_folder;
    std::string m_name;
    TTemporaryName m_temporary;
    TFileDescriptor m_file;
    std::string m_buffer;
};

}  // namespace tarnel
