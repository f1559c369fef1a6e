// Choosing between lstat and the listing, and reading the listing as NameExists would.
#include "ExistenceTest.h"

#include <system_error>

#include "FileNames.h"
#include "IoFailure.h"

namespace tarnel {

namespace {

enum class TPlainName { No, Ascii, Converted };

// Whether the listing can answer a name (a valid name of an entry right in the working folder),
// and whether the name is its own path (ASCII, the same in both encodings), in one pass over its
// bytes.
TPlainName PlainNameKind(std::string_view name) {
    bool ascii = true;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || c == '/') {
            return TPlainName::No;
        }
        ascii = ascii && byte < 0x80;
    }
    if (name.empty() || name == "." || name == "..") {
        return TPlainName::No;
    }
    return ascii ? TPlainName::Ascii : TPlainName::Converted;
}

}  // namespace

TExistenceTest::TExistenceTest(TAbsentNames absentNames, TListingStart listingStart)
    : m_absentNames(absentNames), m_listingStart(listingStart) {}

void TExistenceTest::BeginListing() {
    try {
        m_background = std::make_unique<TBackgroundListing>();
    } catch (const TIoFailure&) {
        // A folder that may be searched but not read (no read permission): the lstats answer
        // every name, as they always could.
        return;
    } catch (const std::system_error&) {
        // No thread to be had (a limit on processes): the same.
        return;
    }
    if (m_listingStart.wait) {
        TakeListing();
    }
}

void TExistenceTest::TakeListing() {
    m_listing = m_background->Take();
    m_background.reset();
    if (m_listing) {
        m_confirmAbsent = m_absentNames == TAbsentNames::Confirm || FolderMayIgnoreCase();
    }
}

const TFolderListing* TExistenceTest::FinishListing() {
    if (m_background) {
        TakeListing();
    }
    return m_listing ? &*m_listing : nullptr;
}

TExistenceTest::TAhead TExistenceTest::Expect(std::string_view name) const {
    if (!m_listing) {
        return {};
    }
    switch (PlainNameKind(name)) {
        case TPlainName::No:
            return {};
        case TPlainName::Ascii:
            return {.begun = true, .probe = m_listing->Probe(name)};
        case TPlainName::Converted:
            return {.begun = true, .probe = m_listing->Probe(PathOfName(name))};
    }
    return {};
}

bool TExistenceTest::Exists(std::string_view name, const TAhead& ahead) {
    if (m_namesTested++ == m_listingStart.afterNames) {
        BeginListing();
    }
    if (m_background && m_background->Done()) {
        TakeListing();
    }
    if (!m_listing) {
        return NameExists(name);
    }
    if (ahead.begun && ahead.probe.kindInRun != nullptr) {
        // A numbered name: its kind is all there is to read.
        return Answer(name, static_cast<TFolderListing::TKind>(*ahead.probe.kindInRun));
    }
    if (PlainNameKind(name) == TPlainName::No) {
        return NameExists(name);
    }
    const std::string path = PathOfName(name);
    return Answer(name, m_listing->Find(path, ahead.begun ? ahead.probe : m_listing->Probe(path)));
}

bool TExistenceTest::Answer(std::string_view name, TFolderListing::TKind kind) const {
    switch (kind) {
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
