// Each operation against its floor, the work no implementation can avoid, in the same process:
// the cases and floors run interleaved, repeated, and the table compares their medians.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "FileRegister.h"
#include "Question.h"
#include "Synchronize.h"

namespace tarnel::bench {
namespace {

// Runs the benchmark in `folder` as the working folder.
class TInFolder {
public:
    explicit TInFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~TInFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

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

// One pass over the folder's entries, as End's search for stale temporary files needs.
void ListFolder() {
    DIR* folder = ::opendir(".");
    while (const dirent* entry = ::readdir(folder)) {
        benchmark::DoNotOptimize(entry->d_name[0]);
    }
    ::closedir(folder);
}

void SetNames(benchmark::State& state, double names) {
    state.counters["names"] = names;
}

// 1. The search for a free name through a register whose every name is taken.
void FindFreeFileNameExhausted(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(RegisterFolder(count));
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindFreeFileName());
    }
    SetNames(state, count);
}

void FindFreeFileNameExhaustedFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(RegisterFolder(count));
    const std::vector<std::string> names = RegisterNames(count);
    for (auto _ : state) {
        LstatEach(names);
    }
    SetNames(state, count);
}

// 2. Synchronisation over the same registers.
void SynchronizeAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(RegisterFolder(count));
    for (auto _ : state) {
        Synchronize([](std::size_t) {});
    }
    SetNames(state, count);
}

void SynchronizeAllFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(RegisterFolder(count));
    const std::vector<std::string> names = RegisterNames(count);
    for (auto _ : state) {
        LstatEach(names);
        std::string list;
        for (const std::string& name : names) {
            list += name;
            list += "\r\n";
        }
        WriteAndSync("SO.Qdx", list);
        WriteAndSync("Po.Qdx", "10\r\n" + std::to_string(count) + "\r\n");
        ListFolder();
    }
    SetNames(state, count);
}

// 3. A save after 100,000 taken names; the saved file goes again after each round.
int gTakenBeforeSave = 100'000;

void SaveAfterTakenNames(benchmark::State& state) {
    TInFolder in(RegisterFolder(gTakenBeforeSave, 1));
    const std::string freeName = RegisterNames(gTakenBeforeSave + 1).back();
    const TQuestion question{"Kolik je 2 + 2?", "3", "4", "", "", 2, ""};
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveQuestion(question, [](const std::string&) {}));
        state.PauseTiming();
        ::unlink(freeName.c_str());
        state.ResumeTiming();
    }
    SetNames(state, gTakenBeforeSave);
}

void SaveAfterTakenNamesFloor(benchmark::State& state) {
    TInFolder in(RegisterFolder(gTakenBeforeSave, 1));
    const std::vector<std::string> names = RegisterNames(gTakenBeforeSave + 1);
    const std::vector<std::string> taken(names.begin(), names.end() - 1);
    const std::string contents =
        "Vytvoreno programem Editor otazek v1.1\r\n2\r\nKolik je 2 + "
        "2?\r\n3\r\n4\r\n\r\n\r\n0\r\n\r\n";
    for (auto _ : state) {
        LstatEach(taken);
        WriteAndSync(".floor.tmp", contents);
        benchmark::DoNotOptimize(::link(".floor.tmp", names.back().c_str()));
        ::unlink(".floor.tmp");
        state.PauseTiming();
        ::unlink(names.back().c_str());
        state.ResumeTiming();
    }
    SetNames(state, gTakenBeforeSave);
}

// 4. One name of 100 MB.
long gLongName = 100L * 1024 * 1024;

void ReadLongName(const std::string& folder) {
    TInFolder in(folder);
    TFileRegister fileRegister;
    fileRegister.Open();
    benchmark::DoNotOptimize(fileRegister.ReadName());
    fileRegister.Close();
}

void ReadLongNameFloorWork(const std::string& folder) {
    const std::string path = folder + "/FileList.Qdx";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    ssize_t count;
    while ((count = ::read(fd, buffer.data() + done, buffer.size() - done)) > 0) {
        done += static_cast<std::size_t>(count);
    }
    benchmark::DoNotOptimize(buffer.data());
    ::close(fd);
}

void ReadOneLongName(benchmark::State& state) {
    const std::string folder = LongNameFolder(gLongName);
    for (auto _ : state) {
        ReadLongName(folder);
    }
    state.counters["peak"] = static_cast<double>(PeakKilobytesOf(&ReadLongName, folder)) * 1024;
    state.counters["line"] = static_cast<double>(gLongName);
}

void ReadOneLongNameFloor(benchmark::State& state) {
    const std::string folder = LongNameFolder(gLongName);
    for (auto _ : state) {
        ReadLongNameFloorWork(folder);
    }
    state.counters["peak"] =
        static_cast<double>(PeakKilobytesOf(&ReadLongNameFloorWork, folder)) * 1024;
    state.counters["line"] = static_cast<double>(gLongName);
}

// 5. The walk keeps only the current line: its peak memory does not grow with the register.
void WalkRegister(const std::string& folder) {
    TInFolder in(folder);
    benchmark::DoNotOptimize(FindFreeFileName());
}

void WalkPeakMemory(benchmark::State& state) {
    const std::string folder = RegisterFolder(static_cast<int>(state.range(0)));
    long peak = 0;
    for (auto _ : state) {
        peak = PeakKilobytesOf(&WalkRegister, folder);
    }
    state.counters["peak"] = static_cast<double>(peak) * 1024;
    SetNames(state, static_cast<double>(state.range(0)));
}

}  // namespace
}  // namespace tarnel::bench

namespace tarnel::bench {

void RegisterBenchmarks(const std::vector<long>& sizes, int takenBeforeSave, long longName) {
    gTakenBeforeSave = takenBeforeSave;
    gLongName = longName;
    for (const long n : sizes) {
        benchmark::RegisterBenchmark("FindFreeFileName", FindFreeFileNameExhausted)->Arg(n);
        benchmark::RegisterBenchmark("FindFreeFileName.floor", FindFreeFileNameExhaustedFloor)
            ->Arg(n);
        benchmark::RegisterBenchmark("Synchronize", SynchronizeAll)->Arg(n);
        benchmark::RegisterBenchmark("Synchronize.floor", SynchronizeAllFloor)->Arg(n);
        benchmark::RegisterBenchmark("WalkPeakMemory", WalkPeakMemory)->Arg(n)->Iterations(1);
    }
    benchmark::RegisterBenchmark("SaveQuestion", SaveAfterTakenNames)->Arg(gTakenBeforeSave);
    benchmark::RegisterBenchmark("SaveQuestion.floor", SaveAfterTakenNamesFloor)
        ->Arg(gTakenBeforeSave);
    benchmark::RegisterBenchmark("ReadName", ReadOneLongName)->Arg(gLongName)->Iterations(3);
    benchmark::RegisterBenchmark("ReadName.floor", ReadOneLongNameFloor)
        ->Arg(gLongName)
        ->Iterations(3);
}

}  // namespace tarnel::bench
