// A folder's entries in batches, as the system reads them: the one part of a folder listing
// that differs between platforms (FolderReaderPosix.cpp, FolderReaderWindows.cpp).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "FolderListing.h"
#include "NativeHandle.h"

namespace tarnel {

struct TFolderEntry {
    std::string_view name;
    TFolderListing::TKind kind;
};

class TFolderReader {
public:
    // Reads the open folder from its start. Throws TIoFailure.
    explicit TFolderReader(TNativeHandle folder);
    ~TFolderReader();
    TFolderReader(const TFolderReader&) = delete;
    TFolderReader& operator=(const TFolderReader&) = delete;

    // The next batch of entries, "." and ".." left out; empty at the end. The names stay valid
    // until the next call. Throws TIoFailure.
    const std::vector<TFolderEntry>& Next();

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

}  // namespace tarnel
