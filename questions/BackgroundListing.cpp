// The listing's thread.
#include "BackgroundListing.h"

#include "FileSystem.h"
#include "IoFailure.h"

namespace tarnel {

TBackgroundListing::TBackgroundListing(const TSetFolder& set) : m_folder(OpenFolder(set, ".")) {
    m_thread = std::jthread([this](std::stop_token stop) {
        try {
            m_listing = TFolderListing::List(m_folder.Get(), stop);
        } catch (const TIoFailure&) {
            // Read permission may be missing, or the folder failing: the walk goes on by lstat.
        } catch (...) {
            m_failure = std::current_exception();
        }
        m_done.store(true, std::memory_order_release);
        m_done.notify_one();
    });
}

std::optional<TFolderListing> TBackgroundListing::Take() {
    m_done.wait(false, std::memory_order_acquire);
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    return std::move(m_listing);
}

}  // namespace tarnel
