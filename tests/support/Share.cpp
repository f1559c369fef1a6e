// Mounting, breaking and unmounting the file systems of the file-system tests.
#include "Share.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

#include "TempFolder.h"

namespace tarnel::test {

namespace {

// Mounts a file system for a test by running an external script, and steers it through that
// script's subcommands. A TShare first makes a state folder of its own and passes it as the last
// word of each call. What the script prints comes back as a folder path, while its error output
// lands in a file there and becomes the skip reason or the failure. The fixture builds the share,
// looks at both, and then works in a set folder inside it. Teardown has to leave that folder
// before the share is destroyed.
constexpr int kCannotHere = 77;

std::string TrimLastNewline(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

}  // namespace

TShare::TShare(const std::string& kind) {
    // mkdtemp replaces the X's in place, so the pattern must be a writable string and holds the
    // real name afterwards. On failure m_state stays empty, which tells the destructor that there
    // is nothing to undo.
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
    // The unmount comes before the removal: remove_all would go down into whatever is still
    // mounted below the state folder.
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

// The script starts in "/", told so by PWD, and with no shell before it: a test may work inside
// the share, and a shell starting there looks at its working folder (and at PWD) before anything
// else. On a share frozen for longer than the kernel keeps the folder's attributes, that look
// would wait for the daemon that only this script can let go on.
std::string TShare::Run(const std::string& arguments) {
    const std::string errors = m_state + "/share.err";
    std::vector<std::string> words = {TARNEL_SHARE_SCRIPT};
    // Cuts at single spaces: "mount fat" gives "mount" and "fat". With no space left, find returns
    // npos, min turns that into the size, and start lands past the end.
    for (std::size_t start = 0; start < arguments.size();) {
        const std::size_t end = std::min(arguments.find(' ', start), arguments.size());
        words.push_back(arguments.substr(start, end - start));
        start = end + 1;
    }
    // Added after the splitting, so a space in its path does not cut it in two.
    words.push_back(m_state);
    std::vector<char*> argv;
    // argv borrows the strings' own buffers, so words must not change from here until the script
    // is spawned.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"PWD=/"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).substr(0, 4) != "PWD=") {
            environment.emplace_back(*variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    // Close-on-exec keeps the two original ends out of the script; the copy that adddup2 puts on
    // descriptor 1 does not inherit the flag. The read loop ends only when each holder of the
    // write end has closed it, so a daemon the script leaves behind must not keep its standard
    // output.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        m_failure = "cannot run the share script";
        return "";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t script = 0;
    const int spawnError =
        ::posix_spawn(&script, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawnError != 0) {
        ::close(pipeEnds[0]);
        m_failure = "cannot run the share script";
        return "";
    }
    // The parent's own write end is closed by now, or the loop would never see the end of the
    // output.
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (count > 0) {
            text.append(chunk, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeEnds[0]);
    // Waited for only after the output is drained: a script blocked on a full pipe would never
    // exit.
    int status = 0;
    while (::waitpid(script, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string why = TrimLastNewline(ReadFile(errors).value_or(""));
        // Exit code 77 means that this machine cannot mount the kind, which skips the test;
        // another code or death by a signal is a failure.
        if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotHere) {
            m_skipReason = why;
        } else {
            m_failure = "share " + arguments + " failed: " + why;
        }
    }
    return TrimLastNewline(text);
}

// A field left out keeps its default from TFileSystem: "ntfs" thus tells case apart, takes Czech
// names and has its trash at the top of the mount.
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
    // Recorded only once the share is usable. Both the assertion and the skip return before this,
    // and the empty path then tells TearDown that the working folder never changed.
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
    // Only now, with the working folder elsewhere: a process standing inside a mount keeps it busy
    // and hinders its unmounting.
    m_share.reset();
}

}  // namespace tarnel::test
