// The bank's search over a teacher's sets: the first indexing against reading the files alone,
// a search of two words with its freshness check, that check over unchanged sets against
// listing their folders, and the search after one question changed; by the command line, which
// checks every set, and by the set window, which keeps what it knows of the bank between
// searches.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BankDuplicates.h"
#include "BankSearch.h"
#include "BankWatch.h"
#include "BenchFolder.h"
#include "BenchSupport.h"
#include "FileNames.h"
#include "QuestionFile.h"
#include "RegisterEnlargement.h"
#include "SetFinder.h"
#include "SetFolder.h"

namespace tarnel::bench {
namespace {

// The questions of every set.
constexpr int kQuestionsPerSet = 200;

std::string IndexFile(const std::string& bank) {
    return bank + "-index.sqlite";
}

void RemoveIndex(const std::string& bank) {
    for (const char* part : {"", "-wal", "-shm"}) {
        std::filesystem::remove(IndexFile(bank) + part);
    }
}

const TCzechWords& Words() {
    static const TCzechWords words = CzechWords();
    return words;
}

// The floor of the first indexing: the sets found, each register read and each question file
// read as the game reads it.
void ReadFilesFloor(benchmark::State& state) {
    const std::string bank = CzechBankFolder(static_cast<int>(state.range(0)), kQuestionsPerSet);
    for (auto _ : state) {
        TTextReader reader;
        for (const std::string& folder : FindSets({bank}).sets) {
            const TSetFolder set(folder);
            for (const std::string& name : ReadRegister(set).names) {
                benchmark::DoNotOptimize(ReadQuestionFile(set, PathOfName(name), reader));
            }
        }
    }
    SetNames(state, static_cast<double>(state.range(0) * kQuestionsPerSet));
}

// The floor of the freshness check: the sets found and each set's folder listed once.
void ListFoldersFloor(benchmark::State& state) {
    const std::string bank = CzechBankFolder(static_cast<int>(state.range(0)), kQuestionsPerSet);
    for (auto _ : state) {
        std::size_t entries = 0;
        for (const std::string& folder : FindSets({bank}).sets) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                entries += entry.path().empty() ? 0 : 1;
            }
        }
        benchmark::DoNotOptimize(entries);
    }
    SetNames(state, static_cast<double>(state.range(0) * kQuestionsPerSet));
}

void FirstIndexing(benchmark::State& state) {
    const std::string bank = CzechBankFolder(static_cast<int>(state.range(0)), kQuestionsPerSet);
    Words();
    for (auto _ : state) {
        state.PauseTiming();
        RemoveIndex(bank);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SearchBank({bank}, "", IndexFile(bank), Words()));
    }
    SetNames(state, static_cast<double>(state.range(0) * kQuestionsPerSet));
}

// A search of `query` with the index up to date, its freshness check included.
void SearchIndexed(benchmark::State& state, const char* query) {
    const std::string bank = CzechBankFolder(static_cast<int>(state.range(0)), kQuestionsPerSet);
    SearchBank({bank}, "", IndexFile(bank), Words());
    for (auto _ : state) {
        benchmark::DoNotOptimize(SearchBank({bank}, query, IndexFile(bank), Words()));
    }
    SetNames(state, static_cast<double>(state.range(0) * kQuestionsPerSet));
}

// The same in the set window, which keeps what it knows of the bank from one search to the next.
void WatchedSearch(benchmark::State& state, const char* query) {
    const std::string bank = CzechBankFolder(static_cast<int>(state.range(0)), kQuestionsPerSet);
    TBankWatch watch;
    SearchBank({bank}, "", IndexFile(bank), Words(), kIndexLockWait, {}, &watch);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SearchBank({bank}, query, IndexFile(bank), Words(), kIndexLockWait, {}, &watch));
    }
    SetNames(state, static_cast<double>(state.range(0) * kQuestionsPerSet));
}

// `watch`: the set window's search, which keeps one; null: the command line's.
void SearchAfterOneChange(benchmark::State& state, bool watched) {
    const std::string bank = CzechBankFolder(static_cast<int>(state.range(0)), kQuestionsPerSet);
    const std::string changed = FindSets({bank}).sets.front() + "/" + PathOfName("q0000001.txt");
    TBankWatch kept;
    TBankWatch* watch = watched ? &kept : nullptr;
    SearchBank({bank}, "", IndexFile(bank), Words(), kIndexLockWait, {}, watch);
    unsigned round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(changed, std::ios::binary | std::ios::trunc)
            << "Vytvoreno programem Editor otazek v1.1\r\n1\r\nKolik nohou m\xE1 pavouk " << ++round
            << "?\r\na\r\nb\r\nc\r\nd\r\n0\r\nbench\r\n";
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            SearchBank({bank}, "pavouk nohy", IndexFile(bank), Words(), kIndexLockWait, {}, watch));
    }
    SetNames(state, static_cast<double>(state.range(0) * kQuestionsPerSet));
}

// The questions the bank holds more than once, the same and the similar ones, once it is indexed:
// its freshness check, every question read from the index, and their grouping.
// `similarToo` false: the same ones alone.
void Duplicates(benchmark::State& state, bool similarToo) {
    const std::string bank = CzechBankFolder(static_cast<int>(state.range(0)), kQuestionsPerSet);
    SearchBank({bank}, "", IndexFile(bank), Words());
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindBankDuplicates({bank}, IndexFile(bank), Words(), similarToo));
    }
    SetNames(state, static_cast<double>(state.range(0) * kQuestionsPerSet));
}

// The grouping alone, of questions in memory whose right answers are few (a bank of yes and no,
// of numbers, of the same capitals): each right answer's questions are many, and the similar
// ones are looked for among them.
void GroupManyOfOneAnswer(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0)) * kQuestionsPerSet;
    constexpr std::size_t kRightAnswers = 200;
    std::vector<TBankQuestion> questions;
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<unsigned>(i) * 5;
        questions.push_back({.set = "sada-" + std::to_string(i / kQuestionsPerSet),
                             .name = std::to_string(i),
                             .text = CzechSentence(index, 60),
                             .answers = {"Odpověď " + std::to_string(i % kRightAnswers),
                                         CzechSentence(index + 2, 15), CzechSentence(index + 3, 15),
                                         CzechSentence(index + 4, 15)},
                             .correct = 1,
                             .author = "bench"});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(GroupDuplicates(questions, Words().stemsOf));
    }
    SetNames(state, static_cast<double>(count));
}

}  // namespace

void RegisterBankBenchmarks(const TBenchSizes& sizes) {
    for (const long sets : sizes.banks) {
        benchmark::RegisterBenchmark("Bank.ReadFilesFloor", ReadFilesFloor)->Arg(sets);
        benchmark::RegisterBenchmark("Bank.FirstIndexing", FirstIndexing)->Arg(sets);
        benchmark::RegisterBenchmark("Bank.ListFoldersFloor", ListFoldersFloor)->Arg(sets);
        benchmark::RegisterBenchmark("Bank.FreshnessCheck", SearchIndexed, "")->Arg(sets);
        benchmark::RegisterBenchmark("Bank.SearchTwoWords", SearchIndexed, "pavouk nohy")
            ->Arg(sets);
        benchmark::RegisterBenchmark("Bank.SearchAfterOneChange", SearchAfterOneChange, false)
            ->Arg(sets);
        benchmark::RegisterBenchmark("Bank.WindowFreshnessCheck", WatchedSearch, "")->Arg(sets);
        benchmark::RegisterBenchmark("Bank.WindowSearchTwoWords", WatchedSearch, "pavouk nohy")
            ->Arg(sets);
        benchmark::RegisterBenchmark("Bank.WindowSearchAfterOneChange", SearchAfterOneChange, true)
            ->Arg(sets);
        benchmark::RegisterBenchmark("Bank.SameQuestions", Duplicates, false)->Arg(sets);
        benchmark::RegisterBenchmark("Bank.SimilarQuestions", Duplicates, true)->Arg(sets);
        benchmark::RegisterBenchmark("Bank.GroupManyOfOneAnswer", GroupManyOfOneAnswer)->Arg(sets);
    }
}

}  // namespace tarnel::bench
