// Writing a file so that it is never seen half-written: the bytes go to a hidden temporary file
// in the target's folder, which is flushed to the disk and only then put in place in one step.
// A set's file lands inside the set's folder, as a regular file, whatever its path: a path that
// leaves the folder, or passes through a symbolic link, is refused.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "SetFolder.h"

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

    // `path` is a file-system path (UTF-8) in the set's folder. Opens its folder and creates
    // the temporary file there; fails as creating the target itself would, and with "Invalid
    // filename" for a path that is absolute, has a ".." component or passes through a symbolic
    // link.
    TSaveFile(const TSetFolder& set, const std::string& path, TPlacement placement);
    // The file `name` (UTF-8, no folder in it) in the folder at `folderPath`, wherever the
    // author chose it (an export's target): the folder's path may pass through links, the name
    // is never written through one.
    TSaveFile(const std::string& folderPath, const std::string& name, TPlacement placement);
    ~TSaveFile();
    TSaveFile(const TSaveFile&) = delete;
    TSaveFile& operator=(const TSaveFile&) = delete;

    void Write(std::string_view bytes);
    // `text` followed by CR LF.
    void WriteLine(std::string_view text);

    // Flushes, syncs and puts the file in place. With NewName, false when the name holds
    // something by now; nothing is replaced then, and the temporary file goes with the object.
    bool Commit();

private:
    // The folder, the temporary file and the placement: each platform's own (SaveFilePosix.cpp,
    // SaveFileWindows.cpp).
    struct TPlatform;

    void Flush();
    // Writes straight to the temporary file.
    void WriteOut(std::string_view bytes);

    static constexpr std::size_t kSaveBufferSize = 64 * 1024;

    TPlacement m_placement;
    std::unique_ptr<TPlatform> m_platform;
    std::string m_buffer;
};

}  // namespace tarnel
