// Temporary file, flush, sync and the one-step placement, all inside the target's folder.
#include "SaveFile.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "FileNames.h"
#include "IoFailure.h"
#include "TemporaryFiles.h"

namespace tarnel {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kTemporaryNameAttempts = 100;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool IsUnsupported(int error) {
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// A file system without permission bits (FAT, SMB) refuses to change them and gives every file
// the same ones.
bool PermissionBitsUnsupported(int error) {
    return error == EPERM || IsUnsupported(error);
}

// The folder `folder` names, beneath the working folder and reached through no symbolic link.
// A question set may come from anyone, and whoever made it decides what its entries are: a
// link would let a name the program writes on its own land anywhere the author may write.
TFileDescriptor OpenFolderBeneath(const std::string& folder) {
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how);
    if (fd < 0) {
        // EXDEV: the path leaves the folder; ELOOP: it passes through a link.
        if (errno == EXDEV || errno == ELOOP) {
            throw TIoFailure(IoCode::InvalidFilename);
        }
        ThrowIoFailureFromErrno();
    }
    return TFileDescriptor(static_cast<int>(fd));
}

void SyncFolder(int folder) {
    // Some file systems cannot sync a folder; the placed file is as safe there as it gets.
    if (::fsync(folder) != 0 && errno != EINVAL) {
        ThrowIoFailureFromErrno();
    }
}

}  // namespace

TSaveFile::TSaveFile(const std::string& path, TPlacement placement) : m_placement(placement) {
    const auto slash = path.rfind('/');
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!StaysInFolder(path) || m_name.empty()) {
        throw TIoFailure(IoCode::InvalidFilename);
    }
    m_folder = OpenFolderBeneath(slash == std::string::npos ? "." : path.substr(0, slash + 1));
    m_temporary.folder = m_folder.Get();

    struct stat old {};
    const bool replacing =
        placement == TPlacement::Replace &&
        ::fstatat(m_folder.Get(), m_name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISLNK(old.st_mode);
    if (replacing && (S_ISDIR(old.st_mode) || (old.st_mode & kWriteBits) == 0)) {
        throw TIoFailure(IoCode::AccessDenied);
    }
    for (int attempt = 1; !m_file.IsOpen(); ++attempt) {
        const std::string name = TemporaryName();
        const int fd = ::openat(m_folder.Get(), name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            m_temporary.name = name;
            m_file = TFileDescriptor(fd);
        } else if (errno != EEXIST || attempt == kTemporaryNameAttempts) {
            ThrowIoFailureFromErrno();
        }
    }
    if (replacing && ::fchmod(m_file.Get(), old.st_mode & 07777) != 0 &&
        !PermissionBitsUnsupported(errno)) {
        ThrowIoFailureFromErrno();
    }
}

TSaveFile::TTemporaryName::~TTemporaryName() {
    if (!placed && !name.empty()) {
        ::unlinkat(folder, name.c_str(), 0);
    }
}

void TSaveFile::Write(std::string_view bytes) {
    if (m_buffer.size() + bytes.size() <= kBufferSize) {
        m_buffer.append(bytes);
        return;
    }
    Flush();
    if (bytes.size() >= kBufferSize) {
        WriteOut(bytes);
    } else {
        m_buffer.append(bytes);
    }
}

void TSaveFile::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void TSaveFile::Flush() {
    WriteOut(m_buffer);
    m_buffer.clear();
}

void TSaveFile::WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_file.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoFailureFromErrno();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool TSaveFile::Commit() {
    Flush();
    if (::fsync(m_file.Get()) != 0) {
        ThrowIoFailureFromErrno();
    }
    m_file.Close();
    if (m_placement == TPlacement::Replace) {
        // A rename replaces the entry itself: a link of that name, never what it points to.
        if (::renameat(m_folder.Get(), m_temporary.name.c_str(), m_folder.Get(), m_name.c_str()) !=
            0) {
            ThrowIoFailureFromErrno();
        }
        m_temporary.placed = true;
    } else if (!PlaceUnderNewName()) {
        return false;
    }
    SyncFolder(m_folder.Get());
    return true;
}

// Each way fails with EEXIST on a taken name, so another editor's file is never replaced. Any
// other failure moves on to the next way: file systems answer a way they lack with many errors
// (EINVAL, EPERM, ENOSYS, EOPNOTSUPP, and EIO for a hard link on rclone's mounts). The claim is
// the most basic way and fails for the same reason as the others when the cause is real (a
// full disk, no right to write, a share that is gone), so its error is the one shown. The file
// system decides the way afresh on every save.
bool TSaveFile::PlaceUnderNewName() {
    const int folder = m_folder.Get();
    if (::renameat2(folder, m_temporary.name.c_str(), folder, m_name.c_str(), RENAME_NOREPLACE) ==
        0) {
        m_temporary.placed = true;
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // The temporary name goes with the object; the link holds the file.
    if (::linkat(folder, m_temporary.name.c_str(), folder, m_name.c_str(), 0) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    return PlaceOverClaim();
}

// Claims the name with an exclusive create, then renames the whole file over the empty claim.
// Only the claim is ever seen unfinished: a crash in between leaves an empty file, never a part.
// The claim is made by mknod, which leaves no file handle open: a FUSE file system is told that
// a handle was let go only after close() has returned, and rclone's mount (without its write
// cache) writes an empty file out only then, which could land after the rename and empty the
// question.
bool TSaveFile::PlaceOverClaim() {
    const int folder = m_folder.Get();
    if (::mknodat(folder, m_name.c_str(), S_IFREG | 0666, 0) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        ThrowIoFailureFromErrno();
    }
    // The claim is ours and still empty: a failure gives the name back.
    TTemporaryName claimed{folder, m_name};
    if (::renameat(folder, m_temporary.name.c_str(), folder, m_name.c_str()) != 0) {
        ThrowIoFailureFromErrno();
    }
    claimed.placed = true;
    m_temporary.placed = true;
    return true;
}

}  // namespace tarnel
