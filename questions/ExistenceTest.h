// The existence test of one walk through the register: an lstat per name while the walk is
// short, one listing of the working folder once the walk has gone far enough that the listing
// is the cheaper way. Decides exactly as NameExists does.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "FolderListing.h"

namespace tarnel {

class TExistenceTest {
public:
    enum class TAbsentNames {
        // A name the listing lacks is looked up again before the walk calls it free: the
        // folder may ignore case, or another editor may have saved meanwhile.
        Confirm,
        // ... only where the folder may ignore case.
        ConfirmWhereCaseIsIgnored,
    };

    // The walk lists the folder after `namesBeforeListing` names; by default after as many as
    // the listing's cost is worth, estimated from the working folder's size.
    explicit TExistenceTest(TAbsentNames absentNames,
                            std::optional<std::size_t> namesBeforeListing = std::nullopt);

    // NameExists, answered from the listing where it can be.
    bool Exists(std::string_view name);

    bool Listed() const { return m_listing.has_value(); }
    // The listing the walk made, if it made one.
    const TFolderListing* Listing() const { return m_listing ? &*m_listing : nullptr; }

private:
    bool ExistsInListing(std::string_view name);

    TAbsentNames m_absentNames;
    std::size_t m_namesBeforeListing;
    bool m_sizeTheFolder;
    std::size_t m_namesTested = 0;
    std::optional<TFolderListing> m_listing;
    bool m_confirmAbsent = true;
};

// True when the working folder may treat names that differ in case as the same: FAT, exFAT,
// NTFS, SMB, FUSE file systems (which may be any of these), and folders with the casefold flag.
bool FolderMayIgnoreCase();

}  // namespace tarnel
