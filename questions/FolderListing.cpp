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

constexpr std::uint64_t kEmpty = UINT64_MAX;
// A few thousand entries a call.
constexpr std::size_t kBatchBytes = 64 * 1024;
constexpr unsigned kBlockBits = 20;
constexpr std::uint32_t kBlockBytes = 1u << kBlockBits;
// The blocks' offsets fit the slots' 32 bits.
constexpr std::size_t kMostBlocks = (std::size_t{1} << (32 - kBlockBits)) - 1;

// FNV-1a over the name, then mixed so that names differing in one digit spread over the index.
std::uint64_t HashOf(std::string_view name) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

// A slot holds the entry's offset and the upper half of its name's hash: most slots that hold
// another name are passed over without reading that name, and a slot is one memory access.
std::uint64_t SlotOf(std::uint64_t hash, std::uint32_t offset) {
    return (hash & 0xffffffff00000000ULL) | offset;
}

bool SameTag(std::uint64_t slot, std::uint64_t hash) {
    return ((slot ^ hash) >> 32) == 0;
}

std::uint32_t OffsetOf(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot);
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
    const std::size_t size = name.size() + 2;
    if (m_blocks.empty() || m_blockUsed.back() + size > kBlockBytes) {
        if (m_blocks.size() == kMostBlocks) {
            ThrowIoFailureFromErrno(EOVERFLOW);
        }
        m_blocks.emplace_back(new char[kBlockBytes]);
        m_blockUsed.push_back(0);
    }
    char* entry = m_blocks.back().get() + m_blockUsed.back();
    entry[0] = static_cast<char>(kind);
    std::memcpy(entry + 1, name.data(), name.size());
    entry[1 + name.size()] = '\0';
    m_blockUsed.back() += static_cast<std::uint32_t>(size);
    ++m_count;
}

const char* TFolderListing::EntryAt(std::uint32_t offset) const {
    return m_blocks[offset >> kBlockBits].get() + (offset & (kBlockBytes - 1));
}

template <typename TVisit>
void TFolderListing::VisitEntries(TVisit&& visit) const {
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        for (std::uint32_t position = 0; position < m_blockUsed[block];) {
            const char* entry = m_blocks[block].get() + position;
            visit(static_cast<std::uint32_t>(block << kBlockBits) + position, entry);
            position += static_cast<std::uint32_t>(std::strlen(entry + 1) + 2);
        }
    }
}

void TFolderListing::BuildIndex() {
    // At most half full, a power of two.
    std::size_t slots = 16;
    while (slots < 2 * m_count) {
        slots *= 2;
    }
    m_index.assign(slots, kEmpty);
    const std::size_t mask = slots - 1;
    VisitEntries([&](std::uint32_t offset, const char* entry) {
        const std::uint64_t hash = HashOf(entry + 1);
        std::size_t slot = hash & mask;
        while (m_index[slot] != kEmpty) {
            slot = (slot + 1) & mask;
        }
        m_index[slot] = SlotOf(hash, offset);
    });
}

void TFolderListing::ForEach(
    const std::function<void(std::string_view name, TKind kind)>& visit) const {
    VisitEntries(
        [&](std::uint32_t, const char* entry) { visit(entry + 1, static_cast<TKind>(entry[0])); });
}

TFolderListing::TKind TFolderListing::Find(std::string_view name) const {
    const std::size_t mask = m_index.size() - 1;
    const std::uint64_t hash = HashOf(name);
    for (std::size_t slot = hash & mask; m_index[slot] != kEmpty; slot = (slot + 1) & mask) {
        if (!SameTag(m_index[slot], hash)) {
            continue;
        }
        const char* entry = EntryAt(OffsetOf(m_index[slot]));
        if (std::strncmp(entry + 1, name.data(), name.size()) == 0 &&
            entry[1 + name.size()] == '\0') {
            return static_cast<TKind>(entry[0]);
        }
    }
    return TKind::Absent;
}

}  // namespace tarnel
