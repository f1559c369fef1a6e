// One walk through the register, line by line in its order, telling for each name whether a
// question file stands behind it. Once the folder's listing answers, the walk reads a batch of
// names ahead and begins their lookups together, so that they wait on memory once a batch rather
// than once a name.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <string>

#include "ExistenceTest.h"
#include "FileRegister.h"

namespace tarnel {

class TRegisterWalk {
public:
    // Opens the set's register; throws TIoFailure as TFileRegister::Open does.
    TRegisterWalk(const TSetFolder& set, TExistenceTest::TAbsentNames absentNames,
                  TListingStart listingStart = {});

    // Moves to the next line; false after the last. There is always a first line: an empty
    // register holds one empty name.
    bool Next();
    // The current line's name, and whether a file stands behind it. A name is tested only
    // when the walk reaches it, so a walk that stops early asks nothing of the names after it.
    const std::string& Name() const { return m_current; }
    std::string TakeName() { return std::move(m_current); }
    bool Exists() const { return m_exists; }

    // Closes the register, reporting a failing close.
    void Close() { m_register.Close(); }

    // The walk's listing, waited for if it is still being made; nullptr when the walk made none.
    const TFolderListing* FinishListing() { return m_existence.FinishListing(); }

private:
    struct TAheadName {
        std::string name;
        TExistenceTest::TAhead lookup;
    };
    // Enough names that their lookups overlap, few enough that their slots stay in the cache.
    static constexpr std::size_t kAhead = 32;

    void ReadAhead();

    TFileRegister m_register;
    TExistenceTest m_existence;
    bool m_started = false;
    std::exception_ptr m_readFailure;
    std::array<TAheadName, kAhead> m_ahead;
    std::size_t m_aheadFirst = 0;
    std::size_t m_aheadCount = 0;
    std::string m_current;
    bool m_exists = false;
};

}  // namespace tarnel
