// Temporary file, flush, sync and the one-step placement.
#include "SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "IoFailure.h"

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

std::string TemporaryName(const std::string& folder) {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    return folder + "/.tarnel-" + suffix + ".tmp";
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
    if (replacing && ::fchmod(m_file.Get(), old.st_mode & 07777) != 0) {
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
    } else if (::renameat2(AT_FDCWD, m_temporary.path.c_str(), AT_FDCWD, m_target.c_str(),
                           RENAME_NOREPLACE) == 0) {
        m_temporary.placed = true;
    } else if (errno == EEXIST) {
        return false;
    } else if (errno != EINVAL) {
        ThrowIoFailureFromErrno();
    } else if (::link(m_temporary.path.c_str(), m_target.c_str()) != 0) {
        // A file system without the no-replace rename: a hard link fails the same way on a
        // taken name, and the temporary name goes with the object.
        if (errno == EEXIST) {
            return false;
        }
        ThrowIoFailureFromErrno();
    }
    SyncFolder(m_folder);
    return true;
}

}  // namespace tarnel
