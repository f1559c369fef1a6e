// A real file system of one of the kinds authors keep question sets on (a FAT or exFAT stick, an
// NTFS partition, a share over ssh or SMB, a cloud drive through rclone), mounted for one test
// by tests/filesystems/share and taken down with the object.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnel::test {

class TShare {
public:
    // Mounts a file system of `kind`: local, fat, exfat, ntfs, sshfs, smb, rclone-writes or
    // rclone-off.
    explicit TShare(const std::string& kind);
    ~TShare();
    TShare(const TShare&) = delete;
    TShare& operator=(const TShare&) = delete;

    // Why this machine cannot mount the file system (no FUSE, no root, a tool missing).
    const std::string& SkipReason() const { return m_skipReason; }
    // What went wrong otherwise; empty while all is well.
    const std::string& Failure() const { return m_failure; }
    // The folder to work in on the mounted file system.
    const std::string& Folder() const { return m_folder; }

    // Kills the FUSE daemon: the share goes away under whoever works on it.
    void Kill();
    // Clears away the dead mount and mounts the same data again at the same place.
    void Remount();
    // Stops the FUSE daemon where it is, and lets it go on: while it is stopped, whoever works
    // on the share waits.
    void Freeze();
    void Thaw();
    // The folder the mount shows, on the share's far side: filled there, a set comes to the
    // mount's users cold.
    std::filesystem::path FarSide() const { return std::filesystem::path(m_state) / "remote"; }
    // Mounts an sshfs share a second time, as a second machine would; the folder of that
    // mount that is Folder() in the first.
    std::string MountAgain();

private:
    // Runs the share script; its standard output, the last line end trimmed.
    std::string Run(const std::string& arguments);

    std::string m_state;
    std::string m_folder;
    std::string m_skipReason;
    std::string m_failure;
};

struct TFileSystem {
    // Where the desktop's trash keeps a file removed from this file system: in the user's own
    // trash, in a trash folder at the top of the mount (".Trash-UID", made on first use), or
    // nowhere (gvfs lets nothing be renamed out of the share).
    enum class TTrash { Home, TopOfTheMount, None };

    const char* kind;
    bool ignoresCase = false;     // "A.TXT" is the file "a.txt"
    bool takesCzechNames = true;  // fusefat refuses names beyond ASCII
    TTrash trash = TTrash::TopOfTheMount;
};

void PrintTo(const TFileSystem& fileSystem, std::ostream* out);

// The kinds of file system the tests run on, each with a name for the test's title.
std::vector<TFileSystem> AllFileSystems();
std::string FileSystemName(const ::testing::TestParamInfo<TFileSystem>& info);

// Runs each test in a fresh question-set folder on a newly mounted file system of the
// parameter's kind; skipped with the reason where this machine cannot mount it.
class TOnFileSystemTest : public ::testing::TestWithParam<TFileSystem> {
protected:
    void SetUp() override;
    void TearDown() override;

    TShare& Share() { return *m_share; }
    // The question-set folder inside a share's folder.
    static std::filesystem::path SetIn(const std::string& shareFolder);

private:
    std::filesystem::path m_previous;
    std::optional<TShare> m_share;
};

}  // namespace tarnel::test
