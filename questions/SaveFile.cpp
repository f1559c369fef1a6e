// Temporary file, flush, sync and the one-step placement.
#include "SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "IoFailure.h"
#include "TemporaryFiles.h"

namespace tarnel {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kMaxLinkHops = 40;
constexpr int kTemporaryNameAttempts = 100;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ReadLink(const std::string& path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            ThrowIoFailureFromErrno();
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The file a chain of symbolic links ends at (which need not exist yet).
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
            return path;
        }
        std::string target = ReadLink(path);
        path = target.starts_with('/') ? std::move(target) : FolderOf(path) + "/" + target;
    }
    ThrowIoFailureFromErrno(ELOOP);
}

bool IsUnsupported(int error) {
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// A file system without permission bits (FAT, SMB) refuses to change them and gives every file
// the same ones.
bool PermissionBitsUnsupported(int error) {
    return error == EPERM || IsUnsupported(error);
}

void SyncFolder(const std::string& folder) {
    TFileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.IsOpen()) {
        ThrowIoFailureFromErrno();
    }
    // Some file systems cannot sync a folder; the placed file is as safe there as it gets.
    if (::fsync(handle.Get()) != 0 && errno != EINVAL) {
        ThrowIoFailureFromErrno();
    }
    handle.Close();
}

}  // namespace

TSaveFile::TSaveFile(const std::string& path, TPlacement placement)
    : m_placement(placement),
      m_target(placement == TPlacement::Replace ? FollowLinks(path) : path),
      m_folder(FolderOf(m_target)) {
    struct stat old {};
    const bool replacing = placement == TPlacement::Replace && ::stat(m_target.c_str(), &old) == 0;
    if (replacing && (S_ISDIR(old.st_mode) || (old.st_mode & kWriteBits) == 0)) {
        throw TIoFailure(IoCode::AccessDenied);
    }
    for (int attempt = 1; !m_file.IsOpen(); ++attempt) {
        const std::string name = TemporaryName(m_folder);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_temporary.path = name;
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

TSaveFile::TTemporaryPath::~TTemporaryPath() {
    if (!placed && !path.empty()) {
        ::unlink(path.c_str());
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
        if (::rename(m_temporary.path.c_str(), m_target.c_str()) != 0) {
            ThrowIoFailureFromErrno();
        }
        m_temporary.placed = true;
    } else if (!PlaceUnderNewName()) {
        return false;
    }
    SyncFolder(m_folder);
    return true;
}

// Each way fails with EEXIST on a taken name, so another editor's file is never replaced. Any
// other failure moves on to the next way: file systems answer a way they lack with many errors
// (EINVAL, EPERM, ENOSYS, EOPNOTSUPP, and EIO for a hard link on rclone's mounts). The claim is
// the most basic way and fails for the same reason as the others when the cause is real (a
// full disk, no right to write, a share that is gone), so its error is the one shown. The file
// system decides the way afresh on every save.
bool TSaveFile::PlaceUnderNewName() {
    if (::renameat2(AT_FDCWD, m_temporary.path.c_str(), AT_FDCWD, m_target.c_str(),
                    RENAME_NOREPLACE) == 0) {
        m_temporary.placed = true;
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // The temporary name goes with the object; the link holds the file.
    if (::link(m_temporary.path.c_str(), m_target.c_str()) == 0) {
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
    if (::mknod(m_target.c_str(), S_IFREG | 0666, 0) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        ThrowIoFailureFromErrno();
    }
    // The claim is ours and still empty: a failure gives the name back.
    TTemporaryPath claimed{m_target};
    if (::rename(m_temporary.path.c_str(), m_target.c_str()) != 0) {
        ThrowIoFailureFromErrno();
    }
    claimed.placed = true;
    m_temporary.placed = true;
    return true;
}

}  // namespace tarnel
