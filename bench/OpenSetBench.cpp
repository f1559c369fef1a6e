// Opening a question set in the set window: every register line checked, its file read, all
// rows and the first screenful, against reading the same files (open, read, close each) in the
// same run; on the local disk and on a cold share.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BenchFolder.h"
#include "BenchSupport.h"
#include "SetCheck.h"

namespace tarnel::bench {
namespace {

void ReadEachFile(const std::vector<std::string>& names) {
    static std::vector<char> buffer(64 * 1024);
    for (const std::string& name : names) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
            benchmark::DoNotOptimize(buffer[0]);
        }
        ::close(fd);
    }
}

// The first screenful of rows has come: the window can show it.
struct TFirstScreen {};

enum class TOpening { AllRows, FirstScreen, Floor };

template <TOpening kOpening>
void OpenQuestionSet(benchmark::State& state, bool onShare) {
    const int count = static_cast<int>(state.range(0));
    const std::string folder = onShare ? ColdShareQuestionSet(count) : QuestionSetFolder(count);
    if (folder.empty()) {
        state.SkipWithError("no sshfs share here (needs root, sshd and sshfs)");
        return;
    }
    TInFolder in(folder);
    const std::vector<std::string> names = RegisterNames(count);
    for (auto _ : state) {
        switch (kOpening) {
            case TOpening::AllRows:
                benchmark::DoNotOptimize(CheckQuestionSet(
                    Here(),
                    [](std::vector<TEntryCheck> rows) { benchmark::DoNotOptimize(rows.data()); }));
                break;
            case TOpening::FirstScreen:
                try {
                    CheckQuestionSet(Here(),
                                     [](std::vector<TEntryCheck>) { throw TFirstScreen{}; });
                } catch (const TFirstScreen&) {
                }
                break;
            case TOpening::Floor:
                ReadEachFile(names);
                break;
        }
    }
    SetNames(state, count);
}

}  // namespace

void RegisterOpenSetBenchmarks(const TBenchSizes& sizes) {
    for (const long n : sizes.sets) {
        for (const bool onShare : {false, true}) {
            const std::string prefix = onShare ? "sshfs.OpenSet" : "OpenSet";
            benchmark::RegisterBenchmark(prefix.c_str(), OpenQuestionSet<TOpening::AllRows>,
                                         onShare)
                ->Arg(n);
            benchmark::RegisterBenchmark((prefix + ".floor").c_str(),
                                         OpenQuestionSet<TOpening::Floor>, onShare)
                ->Arg(n);
            benchmark::RegisterBenchmark((prefix + ".firstscreen").c_str(),
                                         OpenQuestionSet<TOpening::FirstScreen>, onShare)
                ->Arg(n);
        }
    }
}

}  // namespace tarnel::bench
