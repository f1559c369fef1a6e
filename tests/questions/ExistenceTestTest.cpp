// The walk's existence test answers from a listing of the folder exactly as NameExists does,
// looks absent names up again where it must, and lists the folder only once a walk is long,
// on a thread of its own while the walk goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <stop_token>
#include <string>

#include "ChildProcess.h"
#include "ExistenceTest.h"
#include "FileHandle.h"
#include "FileNames.h"
#include "FolderListing.h"
#include "IoFailureAssertions.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::Here;
using test::TTempFolderTest;
using test::WriteFile;

class ExistenceTestTest : public TTempFolderTest {};

// The listing begun at the first name and waited for, so that it answers every name.
constexpr TListingStart kListAtOnce{.afterNames = 0, .wait = true};

std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                      std::filesystem::directory_iterator()));
}

TEST_F(ExistenceTestTest, TheListingDecidesEveryKindOfNameAsNameExists) {
    WriteFile("a.txt", "");
    WriteFile("ot\xc3\xa1zka.txt", "");  // "otázka.txt"
    std::filesystem::create_directory("folder.txt");
    std::filesystem::create_directory("sub");
    WriteFile("sub/x.txt", "");
    std::filesystem::create_symlink("a.txt", "link.txt");
    std::filesystem::create_symlink("missing", "dangling.txt");
    std::filesystem::create_symlink("folder.txt", "folderlink.txt");
    ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
    for (const std::string name :
         {"a.txt", "ot\xe1zka.txt", "ot\xc3\xa1zka.txt", "folder.txt", "sub", "sub/x.txt",
          "sub/y.txt", "link.txt", "dangling.txt", "folderlink.txt", "pipe.txt", "free.txt",
          "A.TXT", ".", "..", "", "a\x01.txt", "./a.txt", "../a.txt"}) {
        TExistenceTest listed(Here(), TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored,
                              kListAtOnce);
        EXPECT_EQ(listed.Exists(name), NameExists(Here(), name)) << name;
        EXPECT_TRUE(listed.Listed());
    }
}

TEST_F(ExistenceTestTest, ANameMissingFromTheListingIsLookedUpAgainWhenItMustBe) {
    TExistenceTest search(Here(), TExistenceTest::TAbsentNames::Confirm, kListAtOnce);
    TExistenceTest synchronisation(Here(), TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored,
                                   kListAtOnce);
    EXPECT_FALSE(search.Exists("first.txt"));  // both list the empty folder here
    EXPECT_FALSE(synchronisation.Exists("first.txt"));
    WriteFile("later.txt", "");  // another editor saves meanwhile
    // The search never calls a name free that is taken by now.
    EXPECT_TRUE(search.Exists("later.txt"));
    // The synchronisation takes the listing's word where case matters (this folder of /tmp).
    ASSERT_FALSE(FolderMayIgnoreCase(Here()));
    EXPECT_FALSE(synchronisation.Exists("later.txt"));
}

TEST_F(ExistenceTestTest, AShortWalkNeverBeginsTheListing) {
    for (int i = 0; i < 2'000; ++i) {
        WriteFile("q" + std::to_string(100'000 + i) + ".txt", "");
    }
    // The set's own folder is held open anyway; the walk opens nothing more.
    const TSetFolder set = Here();
    const std::size_t descriptors = OpenDescriptors();
    TExistenceTest existence(set, TExistenceTest::TAbsentNames::Confirm);
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(existence.Exists("q" + std::to_string(100'000 + i) + ".txt"));
    }
    EXPECT_FALSE(existence.ListingBegun());
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_TRUE(existence.Exists("q100256.txt"));
    EXPECT_TRUE(existence.ListingBegun());
}

// The walk goes on by lstat while the listing is made, then takes the listing's word: the
// answers are the same before, during and after the switch.
TEST_F(ExistenceTestTest, ALongWalkSwitchesToTheListingOnceItIsMade) {
    for (int i = 0; i < 5'000; i += 2) {
        WriteFile("q" + std::to_string(100'000 + i) + ".txt", "");
    }
    TExistenceTest existence(Here(), TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int i = 0;
    for (; !existence.Listed() && std::chrono::steady_clock::now() < deadline; ++i) {
        const std::string name = "q" + std::to_string(100'000 + i % 6'000) + ".txt";
        ASSERT_EQ(existence.Exists(name), i % 6'000 < 5'000 && i % 2 == 0) << name;
    }
    ASSERT_TRUE(existence.Listed()) << "the listing never answered within 20 s";
    EXPECT_GT(i, 256);
    for (int j = 0; j < 6'000; ++j) {
        const std::string name = "q" + std::to_string(100'000 + j) + ".txt";
        ASSERT_EQ(existence.Exists(name), j < 5'000 && j % 2 == 0) << name;
    }
    ASSERT_NE(existence.FinishListing(), nullptr);
    EXPECT_EQ(existence.FinishListing()->Size(), 2'500u);
}

// A walk that ends while its listing is being made stops the listing and closes the folder.
TEST_F(ExistenceTestTest, AWalkThatEndsFirstStopsItsListing) {
    for (int i = 0; i < 20'000; ++i) {
        WriteFile("q" + std::to_string(100'000 + i) + ".txt", "");
    }
    const std::size_t descriptors = OpenDescriptors();
    {
        TExistenceTest existence(Here(), TExistenceTest::TAbsentNames::Confirm, {.afterNames = 0});
        EXPECT_TRUE(existence.Exists("q100000.txt"));
        EXPECT_TRUE(existence.ListingBegun());
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(ExistenceTestTest, AStoppedListingGivesNothingAndAListingStartsAtTheFolderStart) {
    for (int i = 0; i < 3'000; ++i) {
        WriteFile("q" + std::to_string(i) + ".txt", "");
    }
    const TFileHandle folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(TFolderListing::List(folder.Get(), stopped.get_token()));
    // Whoever read the folder before, the listing reads all of it.
    char someEntries[1024];
    ASSERT_GT(::getdents64(folder.Get(), someEntries, sizeof someEntries), 0);
    const std::optional<TFolderListing> listing = TFolderListing::List(folder.Get(), {});
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->Size(), 3'000u);
}

TEST_F(ExistenceTestTest, AFolderThatCannotBeReadIsWalkedByLstat) {
    WriteFile("a.txt", "");
    ASSERT_EQ(::chmod(".", 0311), 0);  // may be searched, not read
    EXPECT_CHILD_PASSED(test::RunInChild([] {
        if (std::string why = test::DropToNobody(); !why.empty()) {
            return why;
        }
        TExistenceTest existence(Here(), TExistenceTest::TAbsentNames::Confirm, kListAtOnce);
        std::string report;
        if (!existence.Exists("a.txt") || existence.Exists("b.txt")) {
            report += "wrong answer without a listing\n";
        }
        if (existence.Listed()) {
            report += "listed a folder it cannot read\n";
        }
        return report;
    }));
    ::chmod(".", 0755);
}

// Where no thread can be started (a limit on processes), the walk lists nothing and answers every
// name by lstat.
TEST_F(ExistenceTestTest, WithoutAThreadTheWalkGoesOnByLstat) {
    for (int i = 0; i < 300; i += 2) {
        WriteFile("q" + std::to_string(i) + ".txt", "");
    }
    ASSERT_EQ(::chmod(".", 0755), 0);  // nobody may list it
    EXPECT_CHILD_PASSED(test::RunInChild([] {
        if (std::string why = test::DropToNobody(); !why.empty()) {
            return why;
        }
        const rlimit oneProcess{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &oneProcess) != 0) {
            return std::string("cannot limit the processes");
        }
        TExistenceTest existence(Here(), TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored,
                                 kListAtOnce);
        std::string report;
        for (int i = 0; i < 300; ++i) {
            if (existence.Exists("q" + std::to_string(i) + ".txt") != (i % 2 == 0)) {
                report += "wrong answer for q" + std::to_string(i) + ".txt\n";
            }
        }
        if (existence.ListingBegun()) {
            report += "began a listing without a thread\n";
        }
        return report;
    }));
}

TEST_F(ExistenceTestTest, TheListingHoldsEachEntryOnceByItsExactName) {
    WriteFile("a.txt", "");
    WriteFile("A.txt", "");
    std::filesystem::create_directory("b");
    std::filesystem::create_symlink("a.txt", "c");
    const TFolderListing listing(".");
    EXPECT_EQ(listing.Size(), 4u);
    EXPECT_EQ(listing.Find("a.txt"), TFolderListing::TKind::File);
    EXPECT_EQ(listing.Find("A.txt"), TFolderListing::TKind::File);
    EXPECT_EQ(listing.Find("b"), TFolderListing::TKind::Folder);
    EXPECT_EQ(listing.Find("c"), TFolderListing::TKind::Other);
    for (const char* absent : {"a", "a.tx", "a.txt ", "A.TXT", ".", "..", ""}) {
        EXPECT_EQ(listing.Find(absent), TFolderListing::TKind::Absent) << absent;
    }
    EXPECT_IO_FAILURE(TFolderListing("missing"), 2, "File not found");
}

// Names held in their slot (up to twelve bytes) and names held beside the index, side by side in
// a folder large enough that runs of taken slots wrap around the index's end.
TEST_F(ExistenceTestTest, ShortAndLongNamesAreFoundAndListedAlike) {
    std::set<std::string> files;
    for (int i = 0; i < 3000; ++i) {
        const std::string number = std::to_string(i);
        files.insert("q" + number + ".txt");                               // up to 9 bytes
        files.insert(std::string(12 - number.size(), 'x') + number);       // exactly 12
        files.insert(std::string(13 - number.size(), 'y') + number);       // 13, beside the index
        files.insert("otázka s dlouhým jménem číslo " + number + ".txt");  // long, Czech
    }
    for (const std::string& name : files) {
        WriteFile(name, "");
    }
    std::filesystem::create_directory("xxxxxxxxxxxx");
    const TFolderListing listing(".");
    EXPECT_EQ(listing.Size(), files.size() + 1);
    for (const std::string& name : files) {
        ASSERT_EQ(listing.Find(name), TFolderListing::TKind::File) << name;
        ASSERT_EQ(listing.Find(name + "~"), TFolderListing::TKind::Absent) << name;
        ASSERT_EQ(listing.Find(name.substr(0, name.size() - 1)), TFolderListing::TKind::Absent)
            << name;
    }
    EXPECT_EQ(listing.Find("xxxxxxxxxxxx"), TFolderListing::TKind::Folder);
    std::set<std::string> listed;
    listing.ForEach([&](std::string_view name, TFolderListing::TKind kind) {
        EXPECT_EQ(kind, name == "xxxxxxxxxxxx" ? TFolderListing::TKind::Folder
                                               : TFolderListing::TKind::File)
            << name;
        listed.emplace(name);
    });
    files.insert("xxxxxxxxxxxx");
    EXPECT_EQ(listed, files);
}

// Numbered names are held a byte per number: a folder made of them, with gaps, with a folder and
// a link among them, beside names that differ from them in one way each, and a pattern whose
// numbers lie too far apart to be held that way.
TEST_F(ExistenceTestTest, NumberedNamesAreFoundExactly) {
    using TKind = TFolderListing::TKind;
    std::map<std::string, TKind> entries;
    char name[32];
    for (int i = 0; i < 3000; ++i) {
        std::snprintf(name, sizeof name, "q%04d.txt", i);
        if (i % 7 != 0) {
            entries[name] = TKind::File;
        }
    }
    entries["q0007.txt"] = TKind::Folder;
    entries["q0014.txt"] = TKind::Other;
    for (const char* nearMiss :
         {"q000.txt", "q00001.txt", "Q0001.txt", "q0001.TXT", "q0001.txt.bak", "q0001",
          "xq0001.txt", "q0a01.txt", "q.txt", "0001.txt", "q0001.x.txt"}) {
        entries[nearMiss] = TKind::File;
    }
    for (int i = 0; i < 400; ++i) {  // a large share of the folder, but far apart
        std::snprintf(name, sizeof name, "far%09d.txt", i * 2'000'000);
        entries[name] = TKind::File;
    }
    for (const auto& [entry, kind] : entries) {
        if (kind == TKind::File) {
            WriteFile(entry, "");
        } else if (kind == TKind::Folder) {
            std::filesystem::create_directory(entry);
        } else {
            std::filesystem::create_symlink("q0001.txt", entry);
        }
    }
    const TFolderListing listing(".");
    EXPECT_EQ(listing.Size(), entries.size());
    for (const auto& [entry, kind] : entries) {
        EXPECT_EQ(listing.Find(entry), kind) << entry;
    }
    for (const char* absent :
         {"q0000.txt", "q0021.txt", "q2996.txt", "q3000.txt", "q9999.txt", "q0001.tx", "q001.txt",
          "far000000001.txt", "far1000000000.txt", "far2000000.txt"}) {
        EXPECT_EQ(listing.Find(absent), TKind::Absent) << absent;
    }
    std::map<std::string, TKind> listed;
    listing.ForEach([&](std::string_view entry, TKind kind) {
        EXPECT_TRUE(listed.emplace(entry, kind).second) << entry;
    });
    EXPECT_EQ(listed, entries);
}

}  // namespace
}  // namespace tarnel
