// The walk's existence test answers from a listing of the folder exactly as NameExists does,
// looks absent names up again where it must, and lists the folder only once a walk is long.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "ChildProcess.h"
#include "ExistenceTest.h"
#include "FileNames.h"
#include "FolderListing.h"
#include "IoFailureAssertions.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::TTempFolderTest;
using test::WriteFile;

class ExistenceTestTest : public TTempFolderTest {};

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
        TExistenceTest listed(TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored, 0);
        EXPECT_EQ(listed.Exists(name), NameExists(name)) << name;
        EXPECT_TRUE(listed.Listed());
    }
}

TEST_F(ExistenceTestTest, ANameMissingFromTheListingIsLookedUpAgainWhenItMustBe) {
    TExistenceTest search(TExistenceTest::TAbsentNames::Confirm, 0);
    TExistenceTest synchronisation(TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored, 0);
    EXPECT_FALSE(search.Exists("first.txt"));  // both list the empty folder here
    EXPECT_FALSE(synchronisation.Exists("first.txt"));
    WriteFile("later.txt", "");  // another editor saves meanwhile
    // The search never calls a name free that is taken by now.
    EXPECT_TRUE(search.Exists("later.txt"));
    // The synchronisation takes the listing's word where case matters (this folder of /tmp).
    ASSERT_FALSE(FolderMayIgnoreCase());
    EXPECT_FALSE(synchronisation.Exists("later.txt"));
}

TEST_F(ExistenceTestTest, AShortWalkNeverListsALargeFolder) {
    for (int i = 0; i < 20'000; ++i) {
        WriteFile("q" + std::to_string(100'000 + i) + ".txt", "");
    }
    TExistenceTest existence(TExistenceTest::TAbsentNames::Confirm);
    for (int i = 0; i < 300; ++i) {
        EXPECT_TRUE(existence.Exists("q" + std::to_string(100'000 + i) + ".txt"));
    }
    EXPECT_FALSE(existence.Listed());
    for (int i = 300; i < 5'000; ++i) {
        EXPECT_TRUE(existence.Exists("q" + std::to_string(100'000 + i) + ".txt"));
    }
    EXPECT_TRUE(existence.Listed());
}

TEST_F(ExistenceTestTest, AWalkOfAFewHundredNamesListsASmallFolder) {
    TExistenceTest existence(TExistenceTest::TAbsentNames::Confirm);
    for (int i = 0; i < 400; ++i) {
        EXPECT_FALSE(existence.Exists("q" + std::to_string(i) + ".txt"));
    }
    EXPECT_TRUE(existence.Listed());
}

TEST_F(ExistenceTestTest, AFolderThatCannotBeReadIsWalkedByLstat) {
    WriteFile("a.txt", "");
    ASSERT_EQ(::chmod(".", 0311), 0);  // may be searched, not read
    EXPECT_CHILD_PASSED(test::RunInChild([] {
        if (std::string why = test::DropToNobody(); !why.empty()) {
            return why;
        }
        TExistenceTest existence(TExistenceTest::TAbsentNames::Confirm, 0);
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

}  // namespace
}  // namespace tarnel
