// A listing of a set's folder made on a thread of its own while the walk that wants it goes
// on by lstat, so that a walk that ends early does not wait for a listing it never uses.
#pragma once

#include <atomic>
#include <exception>
#include <optional>
#include <thread>

#include "FileHandle.h"
#include "FolderListing.h"
#include "SetFolder.h"

namespace tarnel {

class TBackgroundListing {
public:
    // Starts listing the set's folder as it is now, by a handle of its own. Throws TIoFailure
    // when it cannot be opened for reading.
    explicit TBackgroundListing(const TSetFolder& set);
    // Stops the listing, if it is still being made, and waits for its thread.
    ~TBackgroundListing() = default;
    TBackgroundListing(const TBackgroundListing&) = delete;
    TBackgroundListing& operator=(const TBackgroundListing&) = delete;

    // True once the listing is made or has failed; never blocks.
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    // Waits until Done, then hands over the listing: nullopt when the folder could not be read.
    // An unexpected failure (no memory) is thrown here.
    std::optional<TFolderListing> Take();

private:
    TFileHandle m_folder;
    std::optional<TFolderListing> m_listing;
    std::exception_ptr m_failure;
    std::atomic<bool> m_done = false;
    // Last, so that it starts after, and is stopped and joined before, what it writes to.
    std::jthread m_thread;
};

}  // namespace tarnel
