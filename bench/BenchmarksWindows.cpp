// The Windows row: Save after N taken names against the floor of any save that lists the folder
// (one FindFirstFileExW pass in large fetches, the register read, the question written, flushed
// and moved to its free name). Under wine the absolute figures say little; the ratio says whether
// the Windows side lists the folder as the Linux side does, or looks up each name.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchQuestion.h"

namespace tarnel::bench {
namespace {

const wchar_t* const kFreeName = L"free.txt";

// The folders are made once, in the folder the program starts in, and kept between runs.
const std::filesystem::path kDataFolder = std::filesystem::current_path() / "bench-data";

class TInFolder {
public:
    explicit TInFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~TInFolder() { std::filesystem::current_path(m_previous); }
    TInFolder(const TInFolder&) = delete;
    TInFolder& operator=(const TInFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// `taken` empty question files and a register naming each, then one free name.
std::filesystem::path SaveFolder(int taken) {
    const std::filesystem::path folder = kDataFolder / ("save-" + std::to_string(taken));
    const std::filesystem::path done = folder / ".complete";
    if (std::filesystem::exists(done)) {
        std::filesystem::remove(folder / kFreeName);
        return folder;
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream fileRegister(folder / "FileList.Qdx", std::ios::binary);
    for (int i = 0; i < taken; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "q%07d.txt", i);
        fileRegister << name << "\r\n";
        std::ofstream(folder / name, std::ios::binary);
    }
    fileRegister << "free.txt\r\n";
    fileRegister.close();
    std::ofstream(done).put('\n');
    return folder;
}

void ListInLargeFetches() {
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileExW(L"*", FindExInfoBasic, &entry, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    std::size_t entries = 0;
    do {
        ++entries;
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    benchmark::DoNotOptimize(entries);
}

void ReadRegister() {
    static std::vector<char> batch(256 * 1024);
    const HANDLE file = ::CreateFileW(L"FileList.Qdx", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD read = 0;
    while (::ReadFile(file, batch.data(), static_cast<DWORD>(batch.size()), &read, nullptr) &&
           read > 0) {
        benchmark::DoNotOptimize(batch[0]);
    }
    ::CloseHandle(file);
}

void PlaceQuestion() {
    const HANDLE file = ::CreateFileW(L".floor.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, kQuestionContents.data(), static_cast<DWORD>(kQuestionContents.size()),
                &written, nullptr);
    ::FlushFileBuffers(file);
    ::CloseHandle(file);
    ::MoveFileExW(L".floor.tmp", kFreeName, MOVEFILE_WRITE_THROUGH);
}

void SaveAfterTakenNames(benchmark::State& state) {
    const int taken = static_cast<int>(state.range(0));
    TInFolder in(SaveFolder(taken));
    for (auto _ : state) {
        // True means the register had no free name and the question went to the overflow file.
        if (SaveQuestion(TSetFolder("."), kQuestion, [](const std::string&) {}) ||
            ::GetFileAttributesW(kFreeName) == INVALID_FILE_ATTRIBUTES) {
            state.SkipWithError("the question was not saved under the free name");
            break;
        }
        state.PauseTiming();
        ::DeleteFileW(kFreeName);
        state.ResumeTiming();
    }
    state.counters["names"] = taken;
}

void SaveAfterTakenNamesListingFloor(benchmark::State& state) {
    const int taken = static_cast<int>(state.range(0));
    TInFolder in(SaveFolder(taken));
    for (auto _ : state) {
        ListInLargeFetches();
        ReadRegister();
        PlaceQuestion();
        state.PauseTiming();
        ::DeleteFileW(kFreeName);
        state.ResumeTiming();
    }
    state.counters["names"] = taken;
}

}  // namespace

void RegisterBenchmarks(bool quick) {
    for (const long taken : quick ? std::vector<long>{1000} : std::vector<long>{1000, 200'000}) {
        benchmark::RegisterBenchmark("SaveQuestion", SaveAfterTakenNames)->Arg(taken);
        benchmark::RegisterBenchmark("SaveQuestion.listfloor", SaveAfterTakenNamesListingFloor)
            ->Arg(taken);
    }
}

}  // namespace tarnel::bench
