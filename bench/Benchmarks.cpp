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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "BenchQuestion.h"
#include "CzechSpelling.h"
#include "FileNames.h"
#include "FileRegister.h"
#include "Floors.h"
#include "Interchange.h"
#include "PrintableTest.h"
#include "Question.h"
#include "SaveFile.h"
#include "SetCheck.h"
#include "SetTransfer.h"
#include "Synchronize.h"
#include "TemporaryFiles.h"
#include "TypoFinder.h"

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

// The walk as it was before it could list the folder: an lstat per name.
std::optional<std::string> TodaysFindFreeFileName() {
    TFileRegister fileRegister;
    fileRegister.Open();
    for (;;) {
        std::string name = fileRegister.ReadName();
        if (!NameExists(name)) {
            fileRegister.Close();
            return name;
        }
        if (fileRegister.AtEnd()) {
            fileRegister.Close();
            return std::nullopt;
        }
    }
}

void TodaysSaveQuestion(const TQuestion& question) {
    const std::optional<std::string> name = TodaysFindFreeFileName();
    TSaveFile file(PathOfName(*name), TSaveFile::TPlacement::NewName);
    file.Write(QuestionFileContents(question));
    file.Commit();
}

void TodaysSynchronize() {
    TFileRegister fileRegister;
    fileRegister.Open();
    TSaveFile list(kListName, TSaveFile::TPlacement::Replace);
    std::size_t count = 0;
    do {
        const std::string name = fileRegister.ReadName();
        if (NameExists(name)) {
            list.WriteLine(name);
            ++count;
        }
    } while (!fileRegister.AtEnd());
    fileRegister.Close();
    list.Commit();
    const std::time_t now = std::time(nullptr);
    std::tm moment{};
    ::localtime_r(&now, &moment);
    TSaveFile summary(kSummaryName, TSaveFile::TPlacement::Replace);
    summary.Write(SummaryContents(count, CurrentRegionalSettings(), moment));
    summary.Commit();
    RemoveStaleTemporaryFiles(".", now);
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

void FindFreeFileNameExhaustedListingFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(RegisterFolder(count));
    for (auto _ : state) {
        ListingFloor();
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

// 3. A save after N taken names: the folder of N files, its register with one free name more.
// The saved file goes again after each round.
const char* const kFreeName = "free.txt";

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
        benchmark::DoNotOptimize(SaveQuestion(kQuestion, [](const std::string&) {}));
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

// 3b. Short walks in the largest folder, against the walk as it was: a free name at line 5, and
// a register of 200 taken names.
int gLargestFolder = 1'000'000;

std::string ShortRegister(int taken, bool endsFree) {
    std::string bytes;
    for (const std::string& name : RegisterNames(taken)) {
        bytes += name + "\r\n";
    }
    return endsFree ? bytes + kFreeName + "\r\n" : bytes;
}

template <bool kToday>
void ShortWalk(benchmark::State& state) {
    const int taken = static_cast<int>(state.range(0));
    const std::string folder = RegisterFolder(gLargestFolder);
    TSwappedRegister swapped(folder, ShortRegister(taken, taken < 200));
    TInFolder in(folder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kToday ? TodaysFindFreeFileName() : FindFreeFileName());
    }
    SetNames(state, taken);
}

// 3c. A share over ssh with every cache off, after N taken names, against the walk as it was.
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
                benchmark::DoNotOptimize(kToday ? TodaysFindFreeFileName() : FindFreeFileName());
                break;
            case TShareCase::Save:
                if (kToday) {
                    TodaysSaveQuestion(kQuestion);
                } else {
                    benchmark::DoNotOptimize(SaveQuestion(kQuestion, [](const std::string&) {}));
                }
                state.PauseTiming();
                ::unlink(freeName.c_str());
                state.ResumeTiming();
                break;
            case TShareCase::Synchronize:
                if (kToday) {
                    TodaysSynchronize();
                } else {
                    Synchronize([](std::size_t) {});
                }
                break;
        }
    }
    SetNames(state, static_cast<double>(state.range(0)));
}

// 5. Opening a question set in the set window: every register line checked, its file read,
// against reading the same files (open, read, close each) in the same run.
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
                    [](std::vector<TEntryCheck> rows) { benchmark::DoNotOptimize(rows.data()); }));
                break;
            case TOpening::FirstScreen:
                try {
                    CheckQuestionSet([](std::vector<TEntryCheck>) { throw TFirstScreen{}; });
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

// 6. The possible typos of a set's questions, found as the set window finds them after reading
// the set (a finder for the reading, each distinct word looked up once), against the reading
// alone of the same set.
template <bool kTypos>
void OpenCzechSet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TInFolder in(CzechQuestionSetFolder(count));
    const std::shared_ptr<TSpellChecker> checker = CzechSpellChecker();
    for (auto _ : state) {
        const TSetCheck check = CheckQuestionSet();
        if (kTypos) {
            TTypoFinder finder(*checker);
            for (const TEntryCheck& entry : check.entries) {
                benchmark::DoNotOptimize(finder.Typos(entry.file->question));
            }
        }
    }
    SetNames(state, count);
}

// 7. A question field of 250 characters checked after a keystroke, at its slowest: no word of it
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

// 5. The walk's peak memory: the current line, and the folder's listing once it lists the folder.
void WalkRegister(const std::string& folder) {
    TInFolder in(folder);
    benchmark::DoNotOptimize(FindFreeFileName());
}

void WalkRegisterAsToday(const std::string& folder) {
    TInFolder in(folder);
    benchmark::DoNotOptimize(TodaysFindFreeFileName());
}

template <bool kToday>
void WalkPeakMemory(benchmark::State& state) {
    const std::string folder = RegisterFolder(static_cast<int>(state.range(0)));
    long peak = 0;
    for (auto _ : state) {
        peak = PeakKilobytesOf(kToday ? &WalkRegisterAsToday : &WalkRegister, folder);
    }
    state.counters["peak"] = static_cast<double>(peak) * 1024;
    state.counters["entries"] = static_cast<double>(state.range(0));
    SetNames(state, static_cast<double>(state.range(0)));
}

// 6. Importing N questions into a register of N free names, against writing N files the same
// safe way: a temporary file written and synced, linked to its name, the folder synced.
std::vector<TIncomingQuestion> IncomingQuestions(int count) {
    std::vector<TIncomingQuestion> questions;
    for (int i = 0; i < count; ++i) {
        TQuestion question = kQuestion;
        question.Text = "Otazka " + std::to_string(i) + "?";
        questions.push_back({.line = static_cast<std::size_t>(i + 1), .question = question});
    }
    return questions;
}

void WriteSafely(int folder, const std::string& name, const std::string& bytes) {
    WriteAndSync(".floor.tmp", bytes);
    benchmark::DoNotOptimize(::link(".floor.tmp", name.c_str()));
    ::unlink(".floor.tmp");
    ::fsync(folder);
}

// Takes an import's files away, so that the next round imports into free names again.
void RemoveImport(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        ::unlink(name.c_str());
    }
    ::unlink(kListName);
    ::unlink(kSummaryName);
}

template <bool kFloor>
void ImportInto(benchmark::State& state, bool onShare) {
    const int count = static_cast<int>(state.range(0));
    const std::string folder = EmptySetFolder(count, onShare);
    if (folder.empty()) {
        state.SkipWithError("no sshfs share here (needs root, sshd and sshfs)");
        return;
    }
    TInFolder in(folder);
    const std::vector<std::string> names = RegisterNames(count);
    const std::vector<TIncomingQuestion> questions = IncomingQuestions(count);
    std::vector<std::string> contents;
    for (const TIncomingQuestion& question : questions) {
        contents.push_back(QuestionFileContents(question.question));
    }
    const int folderHandle = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (auto _ : state) {
        if (kFloor) {
            for (int i = 0; i < count; ++i) {
                WriteSafely(folderHandle, names[static_cast<std::size_t>(i)],
                            contents[static_cast<std::size_t>(i)]);
            }
        } else {
            benchmark::DoNotOptimize(ImportQuestions(questions));
        }
        state.PauseTiming();
        RemoveImport(names);
        state.ResumeTiming();
    }
    ::close(folderHandle);
    SetNames(state, count);
}

// 7. Importing a teacher's document of N questions: the .docx or .odt read (unzipped, its styles
// and numbering resolved, its key applied) and its questions imported, against the same floor.
template <TFormat kFormat>
void ImportDocument(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string folder = EmptySetFolder(count, false);
    TInFolder in(folder);
    std::vector<TOutgoingQuestion> outgoing;
    for (const TIncomingQuestion& question : IncomingQuestions(count)) {
        outgoing.push_back({.name = {}, .question = question.question});
    }
    const std::string document = WritePrintableTest(kFormat, outgoing);
    const std::vector<std::string> names = RegisterNames(count);
    for (auto _ : state) {
        const TIncoming incoming = ReadQuestions(kFormat, document, "unknown");
        if (incoming.questions.size() != static_cast<std::size_t>(count)) {
            state.SkipWithError("the document did not read back whole");
            return;
        }
        benchmark::DoNotOptimize(ImportQuestions(incoming.questions));
        state.PauseTiming();
        RemoveImport(names);
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(document.size());
    SetNames(state, count);
}

void RegisterBenchmarks(const std::vector<long>& sizes, long longName, int shareNames,
                        const std::vector<long>& setSizes, const std::vector<long>& importSizes) {
    gLongName = longName;
    gLargestFolder = static_cast<int>(sizes.back());
    for (const long n : sizes) {
        benchmark::RegisterBenchmark("FindFreeFileName", FindFreeFileNameExhausted)->Arg(n);
        benchmark::RegisterBenchmark("FindFreeFileName.floor", FindFreeFileNameExhaustedFloor)
            ->Arg(n);
        benchmark::RegisterBenchmark("FindFreeFileName.listfloor",
                                     FindFreeFileNameExhaustedListingFloor)
            ->Arg(n);
        benchmark::RegisterBenchmark("SaveQuestion", SaveAfterTakenNames)->Arg(n);
        benchmark::RegisterBenchmark("SaveQuestion.floor", SaveAfterTakenNamesFloor)->Arg(n);
        benchmark::RegisterBenchmark("SaveQuestion.listfloor", SaveAfterTakenNamesListingFloor)
            ->Arg(n);
        benchmark::RegisterBenchmark("Synchronize", SynchronizeAll)->Arg(n);
        benchmark::RegisterBenchmark("Synchronize.floor", SynchronizeAllFloor)->Arg(n);
        benchmark::RegisterBenchmark("Synchronize.listfloor", SynchronizeAllListingFloor)->Arg(n);
        benchmark::RegisterBenchmark("WalkPeakMemory", WalkPeakMemory<false>)
            ->Arg(n)
            ->Iterations(1);
        benchmark::RegisterBenchmark("WalkPeakMemory.today", WalkPeakMemory<true>)
            ->Arg(n)
            ->Iterations(1);
    }
    for (const long taken : {4L, 200L}) {
        const char* name = taken == 4 ? "FreeAtLine5" : "Register200";
        benchmark::RegisterBenchmark(name, ShortWalk<false>)->Arg(taken);
        benchmark::RegisterBenchmark((std::string(name) + ".today").c_str(), ShortWalk<true>)
            ->Arg(taken);
    }
    benchmark::RegisterBenchmark("sshfs.FindFreeFileName", OnColdShare<TShareCase::Find, false>)
        ->Arg(shareNames);
    benchmark::RegisterBenchmark("sshfs.FindFreeFileName.today",
                                 OnColdShare<TShareCase::Find, true>)
        ->Arg(shareNames);
    benchmark::RegisterBenchmark("sshfs.SaveQuestion", OnColdShare<TShareCase::Save, false>)
        ->Arg(shareNames);
    benchmark::RegisterBenchmark("sshfs.SaveQuestion.today", OnColdShare<TShareCase::Save, true>)
        ->Arg(shareNames);
    benchmark::RegisterBenchmark("sshfs.Synchronize", OnColdShare<TShareCase::Synchronize, false>)
        ->Arg(shareNames);
    benchmark::RegisterBenchmark("sshfs.Synchronize.today",
                                 OnColdShare<TShareCase::Synchronize, true>)
        ->Arg(shareNames);
    for (const long n : setSizes) {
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
    for (const long n : setSizes) {
        benchmark::RegisterBenchmark("OpenCzechSet.typos", OpenCzechSet<true>)->Arg(n);
        benchmark::RegisterBenchmark("OpenCzechSet", OpenCzechSet<false>)->Arg(n);
    }
    benchmark::RegisterBenchmark("CheckField250", CheckField);
    for (const long n : importSizes) {
        for (const bool onShare : {false, true}) {
            const std::string prefix = onShare ? "sshfs.Import" : "Import";
            benchmark::RegisterBenchmark(prefix.c_str(), ImportInto<false>, onShare)
                ->Arg(n)
                ->Iterations(1);
            benchmark::RegisterBenchmark((prefix + ".floor").c_str(), ImportInto<true>, onShare)
                ->Arg(n)
                ->Iterations(1);
        }
        // Each document against the floor of its own, measured beside it.
        benchmark::RegisterBenchmark("ImportDocx", ImportDocument<TFormat::Docx>)
            ->Arg(n)
            ->Iterations(1);
        benchmark::RegisterBenchmark("ImportDocx.floor", ImportInto<true>, false)
            ->Arg(n)
            ->Iterations(1);
        benchmark::RegisterBenchmark("ImportOdt", ImportDocument<TFormat::Odt>)
            ->Arg(n)
            ->Iterations(1);
        benchmark::RegisterBenchmark("ImportOdt.floor", ImportInto<true>, false)
            ->Arg(n)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("ReadName", ReadOneLongName)->Arg(gLongName)->Iterations(3);
    benchmark::RegisterBenchmark("ReadName.floor", ReadOneLongNameFloor)
        ->Arg(gLongName)
        ->Iterations(3);
}

}  // namespace

void RegisterBenchmarks(bool quick) {
    if (quick) {
        RegisterBenchmarks({1000}, 1L << 20, 100, {100}, {100});
    } else {
        RegisterBenchmarks({1000, 100'000, 1'000'000}, 100L << 20, 5000, {1000, 10'000},
                           {1000, 10'000});
    }
}

}  // namespace tarnel::bench
