// The floors' work, kept from being optimised away.
#include "Floors.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnel::bench {

void LstatEach(const std::vector<std::string>& names) {
    struct stat entry {};
    for (const std::string& name : names) {
        benchmark::DoNotOptimize(::lstat(name.c_str(), &entry));
    }
}

void WriteAndSync(const char* path, const std::string& bytes) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
}

void ListFolder() {
    DIR* folder = ::opendir(".");
    while (const dirent* entry = ::readdir(folder)) {
        benchmark::DoNotOptimize(entry->d_name[0]);
    }
    ::closedir(folder);
}

void ListingFloor() {
    static std::vector<char> batch(256 * 1024);
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (::getdents64(folder, batch.data(), batch.size()) > 0) {
        benchmark::DoNotOptimize(batch[0]);
    }
    ::close(folder);
    const int fileRegister = ::open("FileList.Qdx", O_RDONLY | O_CLOEXEC);
    while (::read(fileRegister, batch.data(), batch.size()) > 0) {
        benchmark::DoNotOptimize(batch[0]);
    }
    ::close(fileRegister);
}

void WriteListAndSummary(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += "\r\n";
    }
    WriteAndSync("SO.Qdx", list);
    WriteAndSync("Po.Qdx", "10\r\n" + std::to_string(names.size()) + "\r\n");
}

}  // namespace tarnel::bench
