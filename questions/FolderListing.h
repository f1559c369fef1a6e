// One listing of a folder's entries, read in large batches (FolderReader.h) and held compactly.
// Numbered names that many entries share the pattern of (q0001.txt, q0002.txt, ...) are held a
// byte per number (TNumberedRuns): a register walked in order reads those bytes in order. Every
// other name goes to an open-addressing index of 16-byte slots; a name of up to twelve bytes is
// held in its slot, a longer one in an arena of large blocks that its slot points into. An entry
// costs about a byte in a run, or about twenty-three bytes of index plus a long name's length.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "NativeHandle.h"
#include "NumberedRuns.h"

namespace tarnel {

class TFolderReader;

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
    // Lists the open folder `folder` from its start, unless `stop` is requested first: then
    // returns nullopt. Throws TIoFailure when the folder cannot be read.
    static std::optional<TFolderListing> List(TNativeHandle folder, std::stop_token stop);

    // A lookup begun ahead of its question: the name hashed and its slot on its way from memory,
    // so that the lookups of a batch of names wait on memory together rather than in turn.
    struct TProbe {
        // The name's kind where a numbered run holds it; else the hash that finds it.
        const std::uint8_t* kindInRun = nullptr;
        std::uint64_t hash = 0;
    };
    TProbe Probe(std::string_view name) const;

    // What the listing holds under `name` (file-system bytes, compared exactly).
    TKind Find(std::string_view name) const { return Find(name, Probe(name)); }
    // ... with its lookup begun by Probe(name).
    TKind Find(std::string_view name, TProbe probe) const;

    std::size_t Size() const { return m_count; }

    // Calls `visit` with every entry's name and kind, in no particular order.
    void ForEach(const std::function<void(std::string_view name, TKind kind)>& visit) const;

    // Where names that differ in case are the same (Windows), the listing holds every name with
    // its ASCII letters in upper case, and is asked for names in that form: an ASCII name it
    // lacks is then surely absent, in any case; a name with other letters may be there in
    // another case.
    static constexpr bool kFoldsCase = kNamesIgnoreCase;
    static void FoldCase(std::string& name);

    // The longest name an index slot holds itself.
    static constexpr std::size_t kInlineName = 12;

private:
    struct TSlot {
        // 0 for a free slot; otherwise the name's hash in the upper 24 bits, the kind in bits
        // 7 and 6, and in bits 5 to 0 the name's length when the slot holds it, or 63.
        std::uint32_t meta = 0;
        // The name, padded with NULs; or, for a longer name, its offset into the arena.
        char name[kInlineName] = {};
    };

    TFolderListing() = default;
    // Reads the folder's entries; false when `stop` was requested meanwhile.
    bool Read(TFolderReader& reader, const std::stop_token& stop);
    void Add(std::string_view name, TKind kind);
    // False when `stop` was requested meanwhile.
    bool BuildIndex(const std::stop_token& stop);
    // Calls `visit(offset, entry)` for every entry in the arena, in the order they were added,
    // a block at a time while `goOn()` says so.
    template <typename TVisit, typename TGoOn>
    void VisitEntries(TVisit&& visit, TGoOn&& goOn) const;
    const char* EntryAt(std::uint32_t offset) const;
    std::size_t Home(std::uint64_t hash) const;

    // Per entry: its kind, its name, a NUL; once indexed, the index reads only the long names
    // from it, and it is freed when there are none. An entry never spans two blocks, and blocks
    // are never moved, so the arena grows without copying.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::uint32_t> m_blockUsed;
    // The entries that numbered runs hold; the index holds the others.
    TNumberedRuns m_runs;
    std::vector<TSlot> m_index;
    std::size_t m_count = 0;
    std::size_t m_inArena = 0;
};

}  // namespace tarnel
