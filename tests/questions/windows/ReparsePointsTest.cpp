// Which reparse points are links: a cloud folder's entries (OneDrive), deduplicated and
// compressed files are ordinary; symbolic links, junctions and wine's Unix links are not.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "IoFailureAssertions.h"
#include "ReparsePoints.h"
#include "SaveFile.h"
#include "TempFolder.h"
#include "WideText.h"

namespace tarnel {
namespace {

using test::Here;

TEST(ReparsePointsTest, OnlyLinkTagsAreLinks) {
    struct TCase {
        DWORD tag;
        bool link;
        const char* name;
    };
    for (const TCase& row : {
             TCase{0xA000000C, true, "IO_REPARSE_TAG_SYMLINK"},
             TCase{0xA0000003, true, "IO_REPARSE_TAG_MOUNT_POINT (a junction)"},
             TCase{0, true, "no tag, as wine shows a Unix link"},
             TCase{0x9000001A, false, "IO_REPARSE_TAG_CLOUD"},
             TCase{0x9000101A, false, "IO_REPARSE_TAG_CLOUD_1"},
             TCase{0x9000601A, false, "IO_REPARSE_TAG_CLOUD_6 (OneDrive)"},
             TCase{0x9000F01A, false, "IO_REPARSE_TAG_CLOUD_F"},
             TCase{0x80000013, false, "IO_REPARSE_TAG_DEDUP"},
             TCase{0x80000017, false, "IO_REPARSE_TAG_WOF"},
             TCase{0x8000001B, false, "IO_REPARSE_TAG_APPEXECLINK"},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsLinkTag(row.tag), row.link);
        EXPECT_EQ(IsLinkEntry(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY, row.tag),
                  row.link);
        // Without the reparse bit the tag means nothing.
        EXPECT_FALSE(IsLinkEntry(FILE_ATTRIBUTE_DIRECTORY, row.tag));
    }
}

// TARNEL_WINE_LINK is a Unix symbolic link to a folder, made when the tests were configured;
// wine shows it with the reparse bit and tag 0.
TEST(ReparsePointsTest, WinesUnixLinkIsRefused) {
    const std::wstring link = WidePathOf(TARNEL_WINE_LINK);
    ASSERT_NE(::GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(IsLinkAt(link));
    EXPECT_FALSE(IsLinkAt(WidePathOf(TARNEL_WINE_LINK_TARGET)));

    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(link).parent_path());
    const std::string through = std::filesystem::path(link).filename().string() + "\\q1.txt";
    EXPECT_IO_FAILURE(TSaveFile(Here(), through, TSaveFile::TPlacement::Replace), 3,
                      "Invalid filename");
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(WidePathOf(TARNEL_WINE_LINK_TARGET)));
}

}  // namespace
}  // namespace tarnel
