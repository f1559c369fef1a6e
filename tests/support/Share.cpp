// Mounting, breaking and unmounting the file systems of the file-system tests.
#include "Share.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "TempFolder.h"

namespace tarnel::test {

namespace {

constexpr int kCannotHere = 77;

std::string TrimLastNewline(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

}  // namespace

TShare::TShare(const std::string& kind) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnel-share-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_failure = "cannot make a folder for the mount";
        return;
    }
    m_state = pattern;
    m_folder = Run("mount " + kind);
}

TShare::~TShare() {
    if (m_state.empty()) {
        return;
    }
    Run("unmount");
    std::error_code ignored;
    std::filesystem::remove_all(m_state, ignored);
}

void TShare::Kill() {
    Run("kill");
}

void TShare::Freeze() {
    Run("freeze");
}

void TShare::Thaw() {
    Run("thaw");
}

void TShare::Remount() {
    m_folder = Run("remount");
}

std::string TShare::MountAgain() {
    return Run("second");
}

std::string TShare::Run(const std::string& arguments) {
    // The state folder comes from mkdtemp and the arguments from the tests: no quotes in either.
    const std::string errors = m_state + "/share.err";
    const std::string command = "'" TARNEL_SHARE_SCRIPT "' " + arguments + " '" + m_state +
                                "' </dev/null 2>'" + errors + "'";
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) {
        m_failure = "cannot run the share script";
        return "";
    }
    std::string text;
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, output)) > 0) {
        text.append(chunk, count);
    }
    const int status = ::pclose(output);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string why = TrimLastNewline(ReadFile(errors).value_or(""));
        if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotHere) {
            m_skipReason = why;
        } else {
            m_failure = "share " + arguments + " failed: " + why;
        }
    }
    return TrimLastNewline(text);
}

std::vector<TFileSystem> AllFileSystems() {
    return {
        {.kind = "local", .trash = TFileSystem::TTrash::Home},
        {.kind = "fat", .ignoresCase = true, .takesCzechNames = false},
        {.kind = "exfat", .ignoresCase = true},
        {.kind = "ntfs"},
        {.kind = "sshfs"},
        {.kind = "smb", .ignoresCase = true, .trash = TFileSystem::TTrash::None},
        {.kind = "rclone-writes"},
        {.kind = "rclone-off"},
    };
}

void PrintTo(const TFileSystem& fileSystem, std::ostream* out) {
    *out << fileSystem.kind;
}

std::string FileSystemName(const ::testing::TestParamInfo<TFileSystem>& info) {
    // A test's name takes letters, digits and underscores only: rclone-off is rclone_off.
    std::string name = info.param.kind;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

void TOnFileSystemTest::SetUp() {
    m_share.emplace(GetParam().kind);
    ASSERT_EQ(m_share->Failure(), "");
    if (!m_share->SkipReason().empty()) {
        GTEST_SKIP() << m_share->SkipReason();
    }
    const std::filesystem::path folder = SetIn(m_share->Folder());
    std::filesystem::create_directory(folder);
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
}

std::filesystem::path TOnFileSystemTest::SetIn(const std::string& shareFolder) {
    return std::filesystem::path(shareFolder) / "otazky";
}

void TOnFileSystemTest::TearDown() {
    if (!m_previous.empty()) {
        std::filesystem::current_path(m_previous);
    }
    m_share.reset();
}

}  // namespace tarnel::test
