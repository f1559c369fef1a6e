// The walk through the register: every line in order, each with the answer NameExists gives,
// whether the names are read one at a time or a batch ahead of the listing's lookups.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ExistenceTest.h"
#include "FileNames.h"
#include "FileRegister.h"
#include "RegisterWalk.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::Here;
using test::TTempFolderTest;
using test::WriteFile;

// What the walk must give: the lines as the register's reader reads them, and NameExists.
std::vector<std::pair<std::string, bool>> ExpectedLines() {
    std::vector<std::pair<std::string, bool>> lines;
    TFileRegister fileRegister;
    fileRegister.Open(Here());
    do {
        std::string name = fileRegister.ReadName();
        const bool exists = NameExists(Here(), name);
        lines.emplace_back(std::move(name), exists);
    } while (!fileRegister.AtEnd());
    fileRegister.Close();
    return lines;
}

std::vector<std::pair<std::string, bool>> WalkedLines(TListingStart listingStart) {
    std::vector<std::pair<std::string, bool>> lines;
    // The listing's word is taken for absent names too: this folder does not ignore case.
    TRegisterWalk walk(Here(), TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored,
                       listingStart);
    while (walk.Next()) {
        lines.emplace_back(walk.Name(), walk.Exists());
    }
    walk.Close();
    return lines;
}

}  // namespace

void PrintTo(const TListingStart& start, std::ostream* out) {
    *out << "listing after " << start.afterNames << " names" << (start.wait ? ", waited for" : "");
}

namespace {

class RegisterWalkTest : public TTempFolderTest,
                         public ::testing::WithParamInterface<TListingStart> {};

// Every kind of line, repeated so that batches of names read ahead cross them all.
TEST_P(RegisterWalkTest, GivesEveryLineWithTheAnswerOfNameExists) {
    std::filesystem::create_directory("folder.txt");
    std::filesystem::create_directory("sub");
    WriteFile("sub/x.txt", "");
    WriteFile("ot\xc3\xa1zka.txt", "");  // "otázka.txt", named in Windows-1250 below
    if (!test::MadeSymlink("q1.txt", "link.txt") ||
        !test::MadeSymlink("folder.txt", "folderlink.txt")) {
        GTEST_SKIP() << "this system makes no symbolic links (wine)";
    }
    std::string registerBytes;
    for (int i = 0; i < 700; ++i) {
        const std::string name = "q" + std::to_string(i) + ".txt";
        if (i % 3 != 0) {
            WriteFile(name, "");
        }
        registerBytes += name + "\r\n";
        if (i % 97 == 0) {
            registerBytes +=
                "\r\nfolder.txt\r\nsub\r\nsub/x.txt\r\nsub/y.txt\r\n../q1.txt\r\nlink.txt\r\n"
                "folderlink.txt\r\not\xe1zka.txt\r\na\x01.txt\r\n.\r\n..\r\nQ1.TXT\r\n"
                "a long name of a question file beside the index " +
                std::to_string(i) + ".txt\r\n";
        }
    }
    registerBytes += "last.txt";  // no line end
    WriteFile("FileList.Qdx", registerBytes);
    EXPECT_EQ(WalkedLines(GetParam()), ExpectedLines());
}

TEST_P(RegisterWalkTest, EndsWhereTheRegisterEnds) {
    for (const std::string& registerBytes : {std::string(), std::string("\r\n"),
                                             std::string("a.txt\r\nb.txt\x1a"
                                                         "c.txt\r\n"),
                                             std::string("a.txt\r\n\r\n\r\n")}) {
        WriteFile("FileList.Qdx", registerBytes);
        WriteFile("a.txt", "");
        EXPECT_EQ(WalkedLines(GetParam()), ExpectedLines()) << registerBytes;
    }
}

INSTANTIATE_TEST_SUITE_P(ListingStarts, RegisterWalkTest,
                         ::testing::Values(TListingStart{},
                                           TListingStart{.afterNames = 0, .wait = true},
                                           TListingStart{.afterNames = 300, .wait = true}),
                         [](const auto& info) {
                             return info.param.afterNames == 256 ? std::string("AsSaveDoes")
                                    : info.param.afterNames == 0 ? std::string("ListedAtOnce")
                                                                 : std::string("ListedMidWalk");
                         });

}  // namespace
}  // namespace tarnel
