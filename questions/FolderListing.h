// One listing of a folder's entries, read in large getdents64 batches and held compactly: the
// names in an arena of large blocks, found through an open-addressing index of offsets into it.
// A folder entry costs its name, two bytes and about sixteen bytes of index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class TFolderListing {
public:
    enum class TKind : char {
        Absent,
        File,    // a regular file
        Folder,  // a folder
        Other,   // a link, or an entry whose type the listing does not give
    };

    // Lists `folder`. Throws TIoFailure when the folder cannot be read.
    explicit TFolderListing(const std::string& folder);

    // What the listing holds under `name` (file-system bytes, compared exactly).
    TKind Find(std::string_view name) const;

    std::size_t Size() const { return m_count; }

    // Calls `visit` with every entry's name and kind.
    void ForEach(const std::function<void(std::string_view name, TKind kind)>& visit) const;

private:
    void Add(std::string_view name, TKind kind);
    void BuildIndex();
    // Calls `visit(offset, entry)` for every entry in the arena, in the order they were added.
    template <typename TVisit>
    void VisitEntries(TVisit&& visit) const;
    const char* EntryAt(std::uint32_t offset) const;

    // Per entry: its kind, its name, a NUL. An entry never spans two blocks, and blocks are
    // never moved, so the arena grows without copying.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::uint32_t> m_blockUsed;
    // By hash: the upper half of an entry's hash and its offset into the arena (block * block
    // size + position); UINT64_MAX marks a free slot.
    std::vector<std::uint64_t> m_index;
    std::size_t m_count = 0;
};

}  // namespace tarnel
