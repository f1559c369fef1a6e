// End's synchronisation over registers whose every name is taken, against an lstat per name
// and against listing the folder, with the list and the summary written either way.
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "BenchSupport.h"
#include "Floors.h"
#include "Synchronize.h"

namespace tarnel::bench {
namespace {

void SynchronizeAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(RegisterFolder(count));
    for (auto _ : state) {
        Synchronize(Here(), [](std::size_t) {});
    }
    SetNames(state, count);
}

void SynchronizeAllFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(RegisterFolder(count));
    const std::vector<std::string> names = RegisterNames(count);
    for (auto _ : state) {
        LstatEach(names);
        WriteListAndSummary(names);
        ListFolder();
    }
    SetNames(state, count);
}

void SynchronizeAllListingFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(RegisterFolder(count));
    const std::vector<std::string> names = RegisterNames(count);
    for (auto _ : state) {
        ListingFloor();
        WriteListAndSummary(names);
    }
    SetNames(state, count);
}

}  // namespace

void RegisterSynchronizeBenchmarks(const TBenchSizes& sizes) {
    for (const long n : sizes.folders) {
        benchmark::RegisterBenchmark("Synchronize", SynchronizeAll)->Arg(n);
        benchmark::RegisterBenchmark("Synchronize.floor", SynchronizeAllFloor)->Arg(n);
        benchmark::RegisterBenchmark("Synchronize.listfloor", SynchronizeAllListingFloor)->Arg(n);
    }
}

}  // namespace tarnel::bench
