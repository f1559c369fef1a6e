// The search for the first register name with no file behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FileRegister.h"
#include "IoFailureAssertions.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::Here;
using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

struct TSearchCase {
    const char* name;
    std::string registerBytes;
    std::vector<std::string> files;                          // created empty (UTF-8 paths)
    std::vector<std::string> folders;                        // created empty
    std::vector<std::pair<std::string, std::string>> links;  // link name, target
    // An empty string is a result too: it means that a blank name was found free, which is not the
    // same as nullopt.
    std::optional<std::string> expected;                     // nullopt: exhausted
};

void PrintTo(const TSearchCase& row, std::ostream* out) {
    *out << row.name;
}

class FindFreeFileNameTest : public TTempFolderTest,
                             public ::testing::WithParamInterface<TSearchCase> {};

TEST_P(FindFreeFileNameTest, FindsTheFirstFreeName) {
    const TSearchCase& row = GetParam();
    WriteFile("FileList.Qdx", row.registerBytes);
    // Folders are made before files because a file such as "sub/a.txt" needs its folder to be
    // there already.
    for (const std::string& folder : row.folders) {
        std::filesystem::create_directory(folder);
    }
    for (const std::string& file : row.files) {
        WriteFile(file, "");
    }
    for (const auto& [link, target] : row.links) {
        // Without symbolic links the row cannot be set up, so it is skipped and not counted as a
        // failure.
        if (!test::MadeSymlink(target, link)) {
            GTEST_SKIP() << "this system makes no symbolic links (wine)";
        }
    }
    EXPECT_EQ(FindFreeFileName(Here()), row.expected);
}

const std::string kAB = "a.txt\r\nb.txt\r\n";

// A name is free when no file stands behind it: a folder, or a link to one, leaves it free, while
// a dangling link takes it. A blank line counts as a free name, so the search stops there and does
// not reach "b.txt". With bare LFs the register is one long name, free even though "a.txt" and
// "b.txt" both exist. Names after 0x1A are not seen, so with "a" and "b" taken the search is
// exhausted although "c" has no file. Byte 0xE1 must match "á" in the UTF-8 file name.
INSTANTIATE_TEST_SUITE_P(
    Registers, FindFreeFileNameTest,
    ::testing::Values(
        TSearchCase{"FirstExists", kAB, {"a.txt"}, {}, {}, "b.txt"},
        TSearchCase{"BothExist", kAB, {"a.txt", "b.txt"}, {}, {}, std::nullopt},
        TSearchCase{"NeitherExists", kAB, {}, {}, {}, "a.txt"},
        TSearchCase{"EmptyRegister", "", {}, {}, {}, ""},
        TSearchCase{"SecondCrLfAfterAnExistingLast", "a.txt\r\n\r\n", {"a.txt"}, {}, {}, ""},
        TSearchCase{"BlankLineBeforeAFreeName", "a.txt\r\n\r\nb.txt\r\n", {"a.txt"}, {}, {}, ""},
        TSearchCase{"FolderIsFree", kAB, {"a.txt"}, {"b.txt"}, {}, "b.txt"},
        TSearchCase{"BareLfRegisterIsOneName",
                    "a.txt\nb.txt\n",
                    {"a.txt", "b.txt"},
                    {},
                    {},
                    "a.txt\nb.txt\n"},
        TSearchCase{"CtrlZHidesTheLaterNames",
                    "a\r\nb\r\n\x1A"
                    "c\r\nd\r\ne\r\n",
                    {"a", "b"},
                    {},
                    {},
                    std::nullopt},
        TSearchCase{"Cp1250NameMatchesItsUtf8File",
                    "ot\xE1zka\x9A.txt\r\nb.txt\r\n",
                    {"otázkaš.txt"},
                    {},
                    {},
                    "b.txt"},
        TSearchCase{"DanglingLinkIsTaken", kAB, {}, {}, {{"a.txt", "nowhere"}}, "b.txt"},
        TSearchCase{"LinkToAFileIsTaken", kAB, {"target"}, {}, {{"a.txt", "target"}}, "b.txt"},
        TSearchCase{"LinkToAFolderIsFree", kAB, {}, {"dir"}, {{"a.txt", "dir"}}, "a.txt"},
        TSearchCase{"NamesInSubfolders",
                    "sub/a.txt\r\nsub/b.txt\r\n",
                    {"sub/a.txt"},
                    {"sub"},
                    {},
                    "sub/b.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

class FreeNameSearchTest : public TTempFolderTest {};

// Nothing may be remembered between searches, neither the register's contents nor which names were
// taken.
TEST_F(FreeNameSearchTest, EachSearchReadsTheRegisterAfresh) {
    WriteFile("FileList.Qdx", kAB);
    EXPECT_EQ(FindFreeFileName(Here()), "a.txt");
    WriteFile("a.txt", "");
    WriteFile("b.txt", "");
    EXPECT_EQ(FindFreeFileName(Here()), std::nullopt);
    // Removing the first file must bring the search back to "a.txt", although the previous search
    // had run through the whole register.
    std::filesystem::remove("a.txt");
    EXPECT_EQ(FindFreeFileName(Here()), "a.txt");
    // The register now has a third name, and with "a.txt" made again and "b.txt" still there, only
    // "c.txt" is left.
    WriteFile("FileList.Qdx", "a.txt\r\nb.txt\r\nc.txt\r\n");
    WriteFile("a.txt", "");
    EXPECT_EQ(FindFreeFileName(Here()), "c.txt");
}

TEST_F(FreeNameSearchTest, NoRegisterIsNotFound) {
    // A missing register is a failure, unlike an empty one, which gives the empty name, or an
    // exhausted one, which gives nullopt.
    EXPECT_IO_FAILURE(FindFreeFileName(Here()), 2, "File not found");
}

}  // namespace
}  // namespace tarnel
