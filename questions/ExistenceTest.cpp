// Choosing between lstat and the listing, and reading the listing as NameExists would.
#include "ExistenceTest.h"

#include <system_error>

#include "FileNames.h"
#include "IoFailure.h"

namespace tarnel {

namespace {

enum class TPlainName { No, Ascii, Converted };

// Whether the listing can answer a name (a valid name of an entry right in the set's folder),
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

// The name in the form the listing holds it: its path, with ASCII letters in upper case where
// the listing folds case.
std::string ListedForm(std::string_view name, TPlainName kind) {
    std::string listed = kind == TPlainName::Ascii ? std::string(name) : PathOfName(name);
    if constexpr (TFolderListing::kFoldsCase) {
        TFolderListing::FoldCase(listed);
    }
    return listed;
}

}  // namespace

TExistenceTest::TExistenceTest(TSetFolder set, TAbsentNames absentNames, TListingStart listingStart)
    : m_set(std::move(set)), m_absentNames(absentNames), m_listingStart(listingStart) {}

void TExistenceTest::BeginListing() {
    try {
        m_background = std::make_unique<TBackgroundListing>(m_set);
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
        // A listing that folds case answers for every case already.
        m_confirmAbsent = m_absentNames == TAbsentNames::Confirm ||
                          (!TFolderListing::kFoldsCase && FolderMayIgnoreCase(m_set));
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
    const TPlainName kind = PlainNameKind(name);
    switch (kind) {
        case TPlainName::No:
            return {};
        case TPlainName::Ascii:
            if constexpr (!TFolderListing::kFoldsCase) {
                return {.begun = true, .probe = m_listing->Probe(name)};
            }
            [[fallthrough]];
        case TPlainName::Converted:
            return {.begun = true, .probe = m_listing->Probe(ListedForm(name, kind))};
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
        return NameExists(m_set, name);
    }
    if (ahead.begun && ahead.probe.kindInRun != nullptr) {
        // A numbered name: its kind is all there is to read.
        const auto kind = static_cast<TFolderListing::TKind>(*ahead.probe.kindInRun);
        if constexpr (TFolderListing::kFoldsCase) {
            return Answer(name, kind, PlainNameKind(name) == TPlainName::Ascii);
        }
        return Answer(name, kind, true);
    }
    const TPlainName plain = PlainNameKind(name);
    if (plain == TPlainName::No) {
        return NameExists(m_set, name);
    }
    const std::string listed = ListedForm(name, plain);
    return Answer(name,
                  m_listing->Find(listed, ahead.begun ? ahead.probe : m_listing->Probe(listed)),
                  plain == TPlainName::Ascii);
}

bool TExistenceTest::Answer(std::string_view name, TFolderListing::TKind kind, bool ascii) const {
    switch (kind) {
        case TFolderListing::TKind::File:
            return true;
        case TFolderListing::TKind::Folder:
            return false;
        case TFolderListing::TKind::Other:
            return NameExists(m_set, name);
        case TFolderListing::TKind::Absent:
            // Folded, a name with letters beyond ASCII may still be there in another case.
            return (m_confirmAbsent || (TFolderListing::kFoldsCase && !ascii)) &&
                   NameExists(m_set, name);
    }
    return NameExists(m_set, name);
}

}  // namespace tarnel
