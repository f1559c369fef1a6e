// The spelling check: the possible typos of a Czech set, found as the set window finds them
// after reading the set, against the reading alone; a field of 250 characters after a keystroke.
#include <memory>
#include <string>

#include "BenchFolder.h"
#include "BenchSupport.h"
#include "CzechSpelling.h"
#include "SetCheck.h"
#include "SetTypos.h"
#include "TypoFinder.h"

namespace tarnel::bench {
namespace {

// A set read with its questions' possible typos, as the set window reads it (each distinct
// word looked up once, alongside the reading), against the reading alone of the same set.
template <bool kTypos>
void OpenCzechSet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(CzechQuestionSetFolder(count));
    const std::shared_ptr<TSpellChecker> checker = CzechSpellChecker();
    for (auto _ : state) {
        const TSetCheck check =
            kTypos ? CheckQuestionSetWithTypos(Here(), *checker) : CheckQuestionSet(Here());
        benchmark::DoNotOptimize(check.entries.data());
    }
    SetNames(state, count);
}

// A question field of 250 characters checked after a keystroke, at its slowest: no word of it
// looked up before.
void CheckField(benchmark::State& state) {
    const std::shared_ptr<TSpellChecker> checker = CzechSpellChecker();
    unsigned sentence = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string field = CzechSentence(++sentence, 250);
        state.ResumeTiming();
        TTypoFinder finder(*checker);
        benchmark::DoNotOptimize(finder.TyposPlaces(field));
    }
}

}  // namespace

void RegisterSpellingBenchmarks(const TBenchSizes& sizes) {
    for (const long n : sizes.sets) {
        benchmark::RegisterBenchmark("OpenCzechSet.typos", OpenCzechSet<true>)->Arg(n);
        benchmark::RegisterBenchmark("OpenCzechSet", OpenCzechSet<false>)->Arg(n);
    }
    benchmark::RegisterBenchmark("CheckField250", CheckField);
}

}  // namespace tarnel::bench
