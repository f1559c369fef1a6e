// Choosing between lstat and the listing, and reading the listing as NameExists would.
#include "ExistenceTest.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>

#include "FileDescriptor.h"
#include "FileNames.h"
#include "IoFailure.h"

namespace tarnel {

namespace {

// An lstat costs about as much as listing a dozen entries; after a fortieth of the folder's
// entries in lstats the walk has paid about a third of the listing, which then answers the rest
// at a fraction of their cost. A short walk never lists.
constexpr std::size_t kEntriesPerLstatBeforeListing = 40;
constexpr std::size_t kFewestNamesBeforeListing = 256;
// What a folder entry takes of the folder's size, about, on ext4, tmpfs and btrfs.
constexpr std::size_t kBytesPerEntry = 24;

std::size_t NamesBeforeListing() {
    struct stat folder {};
    if (::stat(".", &folder) != 0) {
        return kFewestNamesBeforeListing;
    }
    const std::size_t entries = static_cast<std::size_t>(folder.st_size) / kBytesPerEntry;
    return std::max(kFewestNamesBeforeListing, entries / kEntriesPerLstatBeforeListing);
}

// A name the listing can answer: a valid name of an entry right in the working folder.
bool IsPlainName(std::string_view name) {
    return IsValidFileName(name) && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos;
}

constexpr long kMsdosMagic = 0x4d44;
constexpr long kExfatMagic = 0x2011bab0;
constexpr long kNtfsMagic = 0x5346544e;
constexpr long kNtfs3Magic = 0x7366746e;
constexpr long kFuseMagic = 0x65735546;
constexpr long kCifsMagic = 0xff534d42;
constexpr long kSmb2Magic = 0xfe534d42;
constexpr long kSmbMagic = 0x517b;
constexpr long kHfsPlusMagic = 0x482b;
constexpr long kVboxSfMagic = 0x786f4256;

}  // namespace

bool FolderMayIgnoreCase() {
    struct statfs fileSystem {};
    if (::statfs(".", &fileSystem) != 0) {
        return true;
    }
    switch (static_cast<long>(fileSystem.f_type)) {
        case kMsdosMagic:
        case kExfatMagic:
        case kNtfsMagic:
        case kNtfs3Magic:
        case kFuseMagic:
        case kCifsMagic:
        case kSmb2Magic:
        case kSmbMagic:
        case kHfsPlusMagic:
        case kVboxSfMagic:
            return true;
        default:
            break;
    }
    // ext4 and f2fs folders can be made case-insensitive one by one.
    TFileDescriptor folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    if (!folder.IsOpen() || ::ioctl(folder.Get(), FS_IOC_GETFLAGS, &flags) != 0) {
        return false;
    }
    return (flags & FS_CASEFOLD_FL) != 0;
}

TExistenceTest::TExistenceTest(TAbsentNames absentNames,
                               std::optional<std::size_t> namesBeforeListing)
    : m_absentNames(absentNames),
      m_namesBeforeListing(namesBeforeListing ? *namesBeforeListing : kFewestNamesBeforeListing),
      m_sizeTheFolder(!namesBeforeListing) {}

bool TExistenceTest::Exists(std::string_view name) {
    // A walk shorter than the fewest names never even looks at the folder's size.
    if (m_sizeTheFolder && m_namesTested == m_namesBeforeListing) {
        m_sizeTheFolder = false;
        m_namesBeforeListing = NamesBeforeListing();
    }
    if (!m_listing && m_namesTested++ == m_namesBeforeListing) {
        try {
            m_listing.emplace(".");
            m_confirmAbsent = m_absentNames == TAbsentNames::Confirm || FolderMayIgnoreCase();
        } catch (const TIoFailure&) {
            // A folder that may be searched but not read (no read permission): the lstats
            // answer every name, as they always could.
        }
    }
    if (!m_listing || !IsPlainName(name)) {
        return NameExists(name);
    }
    return ExistsInListing(name);
}

bool TExistenceTest::ExistsInListing(std::string_view name) {
    switch (m_listing->Find(PathOfName(name))) {
        case TFolderListing::TKind::File:
            return true;
        case TFolderListing::TKind::Folder:
            return false;
        case TFolderListing::TKind::Other:
            return NameExists(name);
        case TFolderListing::TKind::Absent:
            return m_confirmAbsent && NameExists(name);
    }
    return NameExists(name);
}

}  // namespace tarnel
