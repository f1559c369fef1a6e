// A share over ssh with every cache off, after N taken names: the search for a free name, a save
// and End's synchronisation, each against the walk as it was.
#include <unistd.h>

#include <string>

#include "BenchFolder.h"
#include "BenchQuestion.h"
#include "BenchSupport.h"
#include "FileRegister.h"
#include "Question.h"
#include "Synchronize.h"

namespace tarnel::bench {
namespace {

enum class TShareCase { Find, Save, Synchronize };

template <TShareCase kCase, bool kToday>
void OnColdShare(benchmark::State& state) {
    const std::string folder = ColdShareFolder(static_cast<int>(state.range(0)));
    if (folder.empty()) {
        state.SkipWithError("no sshfs share here (needs root, sshd and sshfs)");
        return;
    }
    TInFolder in(folder);
    const std::string freeName = RegisterNames(static_cast<int>(state.range(0)) + 1).back();
    for (auto _ : state) {
        switch (kCase) {
            case TShareCase::Find:
                benchmark::DoNotOptimize(kToday ? TodaysFindFreeFileName()
                                                : FindFreeFileName(Here()));
                break;
            case TShareCase::Save:
                if (kToday) {
                    TodaysSaveQuestion(kQuestion);
                } else {
                    benchmark::DoNotOptimize(
                        SaveQuestion(Here(), kQuestion, [](const std::string&) {}));
                }
                state.PauseTiming();
                ::unlink(freeName.c_str());
                state.ResumeTiming();
                break;
            case TShareCase::Synchronize:
                if (kToday) {
                    TodaysSynchronize();
                } else {
                    Synchronize(Here(), [](std::size_t) {});
                }
                break;
        }
    }
    SetNames(state, static_cast<double>(state.range(0)));
}

}  // namespace

void RegisterColdShareBenchmarks(const TBenchSizes& sizes) {
    const int names = sizes.shareNames;
    benchmark::RegisterBenchmark("sshfs.FindFreeFileName", OnColdShare<TShareCase::Find, false>)
        ->Arg(names);
    benchmark::RegisterBenchmark("sshfs.FindFreeFileName.today",
                                 OnColdShare<TShareCase::Find, true>)
        ->Arg(names);
    benchmark::RegisterBenchmark("sshfs.SaveQuestion", OnColdShare<TShareCase::Save, false>)
        ->Arg(names);
    benchmark::RegisterBenchmark("sshfs.SaveQuestion.today", OnColdShare<TShareCase::Save, true>)
        ->Arg(names);
    benchmark::RegisterBenchmark("sshfs.Synchronize", OnColdShare<TShareCase::Synchronize, false>)
        ->Arg(names);
    benchmark::RegisterBenchmark("sshfs.Synchronize.today",
                                 OnColdShare<TShareCase::Synchronize, true>)
        ->Arg(names);
}

}  // namespace tarnel::bench
