// The existence test of one walk through the register: an lstat per name while the walk is
// short; once it is longer, one listing of the set's folder, made on a thread of its own while
// the walk goes on by lstat, answers the rest. Decides exactly as NameExists does.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "BackgroundListing.h"
#include "FolderListing.h"
#include "SetFolder.h"

namespace tarnel {

// When the walk lists the folder.
struct TListingStart {
    // The listing is begun once the walk has tested this many names: a shorter walk never
    // lists, and so never costs more than its lstats.
    std::size_t afterNames = 256;
    // Once begun, the walk waits for the listing instead of going on by lstat meanwhile.
    bool wait = false;
};

class TExistenceTest {
public:
    enum class TAbsentNames {
        // A name the listing lacks is looked up again before the walk calls it free: the
        // folder may ignore case, or another editor may have saved meanwhile.
        Confirm,
        // ... only where the folder may ignore case.
        ConfirmWhereCaseIsIgnored,
    };

    TExistenceTest(TSetFolder set, TAbsentNames absentNames, TListingStart listingStart = {});

    // NameExists, answered from the listing where it can be.
    bool Exists(std::string_view name) { return Exists(name, Expect(name)); }

    // The lookup of a name the walk will ask about soon, begun ahead of the question: a walk
    // that expects a batch of names before it asks about them waits on memory once a batch.
    struct TAhead {
        // Set when the listing was there to begin the lookup, and the name is one it answers.
        bool begun = false;
        TFolderListing::TProbe probe;
    };
    TAhead Expect(std::string_view name) const;
    bool Exists(std::string_view name, const TAhead& ahead);

    // True once the listing answers.
    bool Listed() const { return m_listing.has_value(); }
    // True once the listing is begun, whether it answers yet or not.
    bool ListingBegun() const { return m_listing || m_background; }
    // Waits for the listing if it is being made, and returns it; nullptr when the walk has not
    // begun one or the folder could not be read.
    const TFolderListing* FinishListing();

private:
    void BeginListing();
    void TakeListing();
    bool Answer(std::string_view name, TFolderListing::TKind kind, bool ascii) const;

    TSetFolder m_set;
    TAbsentNames m_absentNames;
    TListingStart m_listingStart;
    std::size_t m_namesTested = 0;
    std::unique_ptr<TBackgroundListing> m_background;
    std::optional<TFolderListing> m_listing;
    bool m_confirmAbsent = true;
};

// True when the set's folder may treat names that differ in case as the same: FAT, exFAT, NTFS,
// SMB, FUSE file systems (which may be any of these), and folders with the casefold flag.
bool FolderMayIgnoreCase(const TSetFolder& set);

}  // namespace tarnel
