// Reading the folder and looking names up in the listing.
#include "FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>

#include "FileDescriptor.h"
#include "IoFailure.h"

namespace tarnel {

namespace {

constexpr std::uint32_t kEmpty = UINT32_MAX;
// Large batches: a folder of a million entries is read in a few hundred calls.
constexpr std::size_t kBatchBytes = 256 * 1024;

std::size_t HashOf(std::string_view name) {
    // FNV-1a: short names, no allocation.
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

TFolderListing::TKind KindOf(unsigned char type) {
    switch (type) {
        case DT_REG:
            return TFolderListing::TKind::File;
        case DT_DIR:
            return TFolderListing::TKind::Folder;
        default:
            return TFolderListing::TKind::Other;
    }
}

}  // namespace

TFolderListing::TFolderListing(const std::string& folder) {
    TFileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.IsOpen()) {
        ThrowIoFailureFromErrno();
    }
    const std::unique_ptr<char[]> batch(new char[kBatchBytes]);
    for (;;) {
        const ssize_t length = ::getdents64(handle.Get(), batch.get(), kBatchBytes);
        if (length < 0) {
            ThrowIoFailureFromErrno();
        }
        if (length == 0) {
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(batch.get() + offset);
            const std::string_view name(entry->d_name);
            if (name != "." && name != "..") {
                Add(name, KindOf(entry->d_type));
            }
            offset += entry->d_reclen;
        }
    }
    handle.Close();
    BuildIndex();
}

void TFolderListing::Add(std::string_view name, TKind kind) {
    m_arena.push_back(static_cast<char>(kind));
    m_arena.append(name);
    m_arena.push_back('\0');
    ++m_count;
}

void TFolderListing::BuildIndex() {
    if (m_arena.size() >= kEmpty) {
        ThrowIoFailureFromErrno(EOVERFLOW);
    }
    m_arena.shrink_to_fit();
    // At most half full, a power of two.
    std::size_t slots = 16;
    while (slots < 2 * m_count) {
        slots *= 2;
    }
    m_index.assign(slots, kEmpty);
    const std::size_t mask = slots - 1;
    for (std::size_t offset = 0; offset < m_arena.size();) {
        const std::string_view name(m_arena.data() + offset + 1);
        std::size_t slot = HashOf(name) & mask;
        while (m_index[slot] != kEmpty) {
            slot = (slot + 1) & mask;
        }
        m_index[slot] = static_cast<std::uint32_t>(offset);
        offset += name.size() + 2;
    }
}

void TFolderListing::ForEach(
    const std::function<void(std::string_view name, TKind kind)>& visit) const {
    for (std::size_t offset = 0; offset < m_arena.size();) {
        const std::string_view name(m_arena.data() + offset + 1);
        visit(name, static_cast<TKind>(m_arena[offset]));
        offset += name.size() + 2;
    }
}

TFolderListing::TKind TFolderListing::Find(std::string_view name) const {
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = HashOf(name) & mask; m_index[slot] != kEmpty;
         slot = (slot + 1) & mask) {
        const char* entry = m_arena.data() + m_index[slot];
        if (std::strncmp(entry + 1, name.data(), name.size()) == 0 &&
            entry[1 + name.size()] == '\0') {
            return static_cast<TKind>(entry[0]);
        }
    }
    return TKind::Absent;
}

}  // namespace tarnel
