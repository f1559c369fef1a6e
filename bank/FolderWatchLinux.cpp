// inotify, for the folders on a disk whose every change passes through this computer's kernel
// (its own file systems, by the type statfs gives; never FUSE, NFS or SMB, whose other clients'
// changes it never sees), and the mount table's notification, since a disk mounted over a
// folder changes what it holds without a word from inotify. The table changes whenever anything
// anywhere is mounted: only a mount at or beneath a folder watched loses track.
#include "FolderWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>

namespace tarnel {

namespace {

// The file systems of a computer's own disks and memory, as statfs names them.
constexpr std::array<long, 9> kLocalFileSystems = {
    0xEF53,      // ext2, ext3, ext4
    0x01021994,  // tmpfs
    0x9123683E,  // btrfs
    0x58465342,  // xfs
    0xF2F52010,  // f2fs
    0x4D44,      // FAT (vfat, msdos)
    0x2011BAB0,  // exFAT
    0x7366746E,  // NTFS (ntfs3)
    0x3153464A,  // jfs
};

constexpr std::uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR | IN_DONT_FOLLOW;

class TDescriptor {
public:
    explicit TDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~TDescriptor() {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// The mount points of the table (/proc/self/mountinfo, its fifth field, "\040" for a space and
// the like), read from its beginning.
std::set<std::string> MountPointsOf(int table) {
    std::set<std::string> points;
    if (lseek(table, 0, SEEK_SET) != 0) {
        return points;
    }
    std::string text;
    std::array<char, 16 * 1024> buffer{};
    for (;;) {
        const ssize_t got = read(table, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    std::size_t line = 0;
    while (line < text.size()) {
        const std::size_t end = std::min(text.find('\n', line), text.size());
        std::size_t field = line;
        for (int skip = 0; skip < 4 && field < end; ++skip) {
            field = std::min(text.find(' ', field), end) + 1;
        }
        std::string point;
        for (std::size_t at = field; at < end && text[at] != ' '; ++at) {
            if (text[at] == '\\' && at + 3 < end) {
                point += static_cast<char>((text[at + 1] - '0') * 64 + (text[at + 2] - '0') * 8 +
                                           (text[at + 3] - '0'));
                at += 3;
            } else {
                point += text[at];
            }
        }
        if (!point.empty()) {
            points.insert(point);
        }
        line = end + 1;
    }
    return points;
}

bool OnALocalDisk(const std::string& folder) {
    struct statfs about {};
    if (statfs(folder.c_str(), &about) != 0) {
        return false;
    }
    return std::ranges::find(kLocalFileSystems, static_cast<long>(about.f_type)) !=
           kLocalFileSystems.end();
}

}  // namespace

struct TFolderWatch::TSystemWatch {
    TDescriptor changes{inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
    // Opening it notes the mount table as it stands; poll tells once it changed since.
    TDescriptor mounts{open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)};
    std::set<std::string> mountPoints;
    std::unordered_map<int, std::vector<std::size_t>> foldersOfWatch;
    std::vector<std::string> watchedPaths;  // full, without links
    std::size_t watched = 0;
    bool lostTrack = false;

    // Whether a mount came or went at or beneath a folder watched since the table was read last.
    bool MountsChangedBeneath() {
        std::set<std::string> now = MountPointsOf(mounts.Get());
        std::vector<std::string> changed;
        std::ranges::set_symmetric_difference(mountPoints, now, std::back_inserter(changed));
        mountPoints = std::move(now);
        return std::ranges::any_of(changed, [this](const std::string& point) {
            return std::ranges::any_of(watchedPaths, [&point](const std::string& folder) {
                return point == folder || point.starts_with(folder + "/");
            });
        });
    }
};

TFolderWatch::TFolderWatch() : m_system(std::make_unique<TSystemWatch>()) {
    if (m_system->mounts.Get() >= 0) {
        m_system->mountPoints = MountPointsOf(m_system->mounts.Get());
    }
}

TFolderWatch::~TFolderWatch() = default;

std::optional<std::size_t> TFolderWatch::Watch(const std::string& folder) {
    TSystemWatch& system = *m_system;
    if (system.changes.Get() < 0 || system.mounts.Get() < 0 || !OnALocalDisk(folder)) {
        return std::nullopt;
    }
    const int watch = inotify_add_watch(system.changes.Get(), folder.c_str(), kWatched);
    if (watch < 0) {
        return std::nullopt;  // not a folder now, or the user's watches are used up
    }
    std::error_code failure;
    const std::filesystem::path full = std::filesystem::canonical(folder, failure);
    if (failure) {
        return std::nullopt;
    }
    system.watchedPaths.push_back(full.string());
    // The same folder watched twice (beneath two bank folders) has one watch.
    system.foldersOfWatch[watch].push_back(system.watched);
    return system.watched++;
}

TFolderChanges TFolderWatch::TakeChanges() {
    TSystemWatch& system = *m_system;
    TFolderChanges taken;
    if (system.changes.Get() < 0 || system.mounts.Get() < 0) {
        return taken;
    }
    pollfd mounts{.fd = system.mounts.Get(), .events = POLLPRI, .revents = 0};
    if (poll(&mounts, 1, 0) != 0 && system.MountsChangedBeneath()) {
        system.lostTrack = true;  // stays so: what was vouched for before is not again
    }
    alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = read(system.changes.Get(), buffer.data(), buffer.size());
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && errno != EAGAIN) {
                system.lostTrack = true;
            }
            break;
        }
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                system.lostTrack = true;
                continue;
            }
            const auto folders = system.foldersOfWatch.find(event.wd);
            if (folders == system.foldersOfWatch.end()) {
                continue;
            }
            TFolderChange change;
            change.name = event.len > 0 ? std::string(name, strnlen(name, event.len)) : "";
            change.entryIsFolder = (event.mask & IN_ISDIR) != 0;
            if ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) != 0) {
                change.name.clear();
                change.kind = TFolderChange::TKind::Removed;
            } else if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
                change.kind = TFolderChange::TKind::Added;
            } else if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
                change.kind = TFolderChange::TKind::Removed;
            }
            for (const std::size_t folder : folders->second) {
                change.folder = folder;
                taken.changes.push_back(change);
            }
        }
    }
    taken.lostTrack = system.lostTrack;
    return taken;
}

}  // namespace tarnel
