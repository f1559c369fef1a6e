// Changes to folders' entries as the system reports them, for the folders whose every change it
// reports: those on this computer's own disks. Another computer's change to a share reaches no
// notification here, so a folder on a share, or one the system cannot watch, is not vouched for.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

struct TFolderChange {
    enum class TKind {
        Added,    // made, or renamed to this name
        Removed,  // deleted, or renamed away
        Written,  // its contents or its attributes changed
    };
    std::size_t folder = 0;  // the number Watch gave the folder
    std::string name;        // the entry's name (UTF-8); empty for the folder itself
    TKind kind = TKind::Written;
    bool entryIsFolder = false;
};

struct TFolderChanges {
    // Some changes went unreported (too many at once, a disk mounted or taken away): no folder is
    // vouched for any longer.
    bool lostTrack = false;
    std::vector<TFolderChange> changes;
};

class TFolderWatch {
public:
    // A watch of no folder yet; where the system has no notification to give, it vouches for none.
    TFolderWatch();
    ~TFolderWatch();
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Watches `folder` (UTF-8) from now on, giving it a number (0, 1, 2, … in the order watched);
    // none where its changes cannot all be known.
    std::optional<std::size_t> Watch(const std::string& folder);
    // The changes reported since the last call, without waiting for any.
    TFolderChanges TakeChanges();

private:
    struct TSystemWatch;
    std::unique_ptr<TSystemWatch> m_system;
};

}  // namespace tarnel
