// The working folder is remembered by its path, and entered again only when it is unreachable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "WorkingFolder.h"

namespace tarnel {
namespace {

using WorkingFolderTest = test::TTempFolderTest;

TEST_F(WorkingFolderTest, RemembersThePathItStartedIn) {
    const TWorkingFolder folder;
    EXPECT_EQ(folder.Path(), std::filesystem::current_path().string());
    folder.Reenter();
    EXPECT_EQ(std::filesystem::current_path(), Folder());
}

TEST_F(WorkingFolderTest, AReachableFolderIsKeptEvenWhenThePathNowLeadsElsewhere) {
    std::filesystem::create_directory("set");
    std::filesystem::current_path("set");
    const TWorkingFolder folder;
    std::filesystem::rename(Folder() / "set", Folder() / "moved");
    std::filesystem::create_directory(Folder() / "set");

    folder.Reenter();
    EXPECT_EQ(std::filesystem::current_path(), Folder() / "moved");

    // A deleted folder is still reachable for the process: files fail there, nothing goes to
    // the new folder of the old name.
    std::filesystem::remove(Folder() / "moved");
    folder.Reenter();
    EXPECT_FALSE(std::ofstream("probe"));
    EXPECT_TRUE(std::filesystem::is_empty(Folder() / "set"));
}

}  // namespace
}  // namespace tarnel
