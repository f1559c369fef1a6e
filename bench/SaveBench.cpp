// A save after N taken names: the folder of N files, its register with one free name more,
// against an lstat per name and against listing the folder, each placing the same file. The
// saved file goes again after each round.
#include <unistd.h>

#include <string>
#include <vector>

#include "BenchFolder.h"
#include "BenchQuestion.h"
#include "BenchSupport.h"
#include "Floors.h"
#include "Question.h"

namespace tarnel::bench {
namespace {

std::string RegisterWithOneFreeName(int taken) {
    std::string bytes;
    for (const std::string& name : RegisterNames(taken)) {
        bytes += name + "\r\n";
    }
    return bytes + kFreeName + "\r\n";
}

void PlaceQuestion() {
    WriteAndSync(".floor.tmp", kQuestionContents);
    benchmark::DoNotOptimize(::link(".floor.tmp", kFreeName));
    ::unlink(".floor.tmp");
}

void SaveAfterTakenNames(benchmark::State& state) {
    const int taken = static_cast<int>(state.range(0));
    const std::string folder = RegisterFolder(taken);
    TSwappedRegister swapped(folder, RegisterWithOneFreeName(taken));
    TInFolder in(folder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveQuestion(Here(), kQuestion, [](const std::string&) {}));
        state.PauseTiming();
        ::unlink(kFreeName);
        state.ResumeTiming();
    }
    SetNames(state, taken);
}

void SaveAfterTakenNamesFloor(benchmark::State& state) {
    const int taken = static_cast<int>(state.range(0));
    const std::string folder = RegisterFolder(taken);
    TSwappedRegister swapped(folder, RegisterWithOneFreeName(taken));
    TInFolder in(folder);
    const std::vector<std::string> names = RegisterNames(taken);
    for (auto _ : state) {
        LstatEach(names);
        PlaceQuestion();
        state.PauseTiming();
        ::unlink(kFreeName);
        state.ResumeTiming();
    }
    SetNames(state, taken);
}

void SaveAfterTakenNamesListingFloor(benchmark::State& state) {
    const int taken = static_cast<int>(state.range(0));
    const std::string folder = RegisterFolder(taken);
    TSwappedRegister swapped(folder, RegisterWithOneFreeName(taken));
    TInFolder in(folder);
    for (auto _ : state) {
        ListingFloor();
        PlaceQuestion();
        state.PauseTiming();
        ::unlink(kFreeName);
        state.ResumeTiming();
    }
    SetNames(state, taken);
}

}  // namespace

void RegisterSaveBenchmarks(const TBenchSizes& sizes) {
    for (const long n : sizes.folders) {
        benchmark::RegisterBenchmark("SaveQuestion", SaveAfterTakenNames)->Arg(n);
        benchmark::RegisterBenchmark("SaveQuestion.floor", SaveAfterTakenNamesFloor)->Arg(n);
        benchmark::RegisterBenchmark("SaveQuestion.listfloor", SaveAfterTakenNamesListingFloor)
            ->Arg(n);
    }
}

}  // namespace tarnel::bench
