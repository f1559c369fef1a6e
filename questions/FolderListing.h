// One listing of a folder's entries, read in large getdents64 batches and held compactly in an
// open-addressing index of 16-byte slots. A name of up to twelve bytes (q000001.txt and the like)
// is held in its slot, so that looking it up touches one slot and nothing else; a longer name is
// kept in an arena of large blocks that its slot points into. A folder entry costs about
// twenty-three bytes of index, plus its name and two bytes for a long name.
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

    // Calls `visit` with every entry's name and kind, in no particular order.
    void ForEach(const std::function<void(std::string_view name, TKind kind)>& visit) const;

    // The longest name a slot holds itself.
    static constexpr std::size_t kInlineName = 12;

    struct TSlot {
        // 0 for a free slot; otherwise the name's hash in the upper 24 bits, the kind in bits
        // 7 and 6, and in bits 5 to 0 the name's length when the slot holds it, or 63.
        std::uint32_t meta = 0;
        // The name, padded with NULs; or, for a longer name, its offset into the arena.
        char name[kInlineName] = {};
    };

private:
    void Add(std::string_view name, TKind kind);
    void BuildIndex();
    // Calls `visit(offset, entry)` for every entry in the arena, in the order they were added.
    template <typename TVisit>
    void VisitEntries(TVisit&& visit) const;
    const char* EntryAt(std::uint32_t offset) const;
    std::size_t Home(std::uint64_t hash) const;

    // Per entry: its kind, its name, a NUL; once indexed, the index reads only the long names
    // from it, and it is freed when there are none. An entry never spans two blocks, and blocks
    // are never moved, so the arena grows without copying.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::uint32_t> m_blockUsed;
    std::vector<TSlot> m_index;
    std::size_t m_count = 0;
};

}  // namespace tarnel
