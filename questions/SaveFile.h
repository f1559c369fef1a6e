// Writing a file so that it is never seen half-written: the bytes go to a hidden temporary file
// in the target's folder, which is flushed to the disk and only then put in place in one step.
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
        // exFAT) an exclusive claim of the name that the whole file is then renamed over.
        NewName,
        // The file replaces the old one of that name, keeping its permission bits; a symbolic
        // link is followed and the file it points to is replaced. An old file without any write
        // permission bit is read-only and is not replaced, even for root.
        Replace,
    };

    // `path` is a file-system path (UTF-8). Creates the temporary file; fails as creating the
    // target itself would.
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
    // A name this save made (the temporary file, a claim), removed with the object unless the
    // file was put in place.
    struct TTemporaryPath {
        std::string path;
        bool placed = false;
        ~TTemporaryPath();
    };

    bool PlaceUnderNewName();
    bool PlaceOverClaim();
    void Flush();
    void WriteOut(std::string_view bytes);

    TPlacement m_placement;
    std::string m_target;
    std::string m_folder;
    TTemporaryPath m_temporary;
    TFileDescriptor m_file;
    std::string m_buffer;
};

}  // namespace tarnel
