// Making the benchmark folders.
#include "BenchFolder.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "Cp1250.h"
#include "SpellingFiles.h"

namespace tarnel::bench {

namespace {

std::filesystem::path Root() {
    return std::filesystem::path(TARNEL_BENCH_DATA);
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in kB.
long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(prefix)) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return 0;
}

std::string NameOf(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "q%07d.txt", index);
    return name;
}

}  // namespace

std::vector<std::string> RegisterNames(int count) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        names.push_back(NameOf(i));
    }
    return names;
}

namespace {

const char* const kSwappedAway = "FileList.Qdx.whole";

void PutBackSwappedRegister(const std::filesystem::path& folder) {
    if (std::filesystem::exists(folder / kSwappedAway)) {
        std::filesystem::rename(folder / kSwappedAway, folder / "FileList.Qdx");
    }
}

enum class TFileContents { Empty, Question };

// Writes a register of `count` names whose files exist, and `extra` free names after them.
void MakeRegisterFolder(const std::filesystem::path& folder, int count, int extra,
                        TFileContents contents = TFileContents::Empty) {
    std::filesystem::create_directories(folder);
    std::ofstream fileRegister(folder / "FileList.Qdx", std::ios::binary);
    for (int i = 0; i < count + extra; ++i) {
        const std::string name = NameOf(i);
        fileRegister << name << "\r\n";
        if (i < count) {
            const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) {
                throw std::runtime_error("cannot create " + name);
            }
            if (contents == TFileContents::Question) {
                const std::string question =
                    "Vytvoreno programem Editor otazek v1.1\r\n2\r\nOtazka " + std::to_string(i) +
                    "?\r\nA\r\nB\r\nC\r\nD\r\n0\r\nbench\r\n";
                if (::write(fd, question.data(), question.size()) !=
                    static_cast<ssize_t>(question.size())) {
                    ::close(fd);
                    throw std::runtime_error("cannot write " + name);
                }
            }
            ::close(fd);
        }
    }
}

// The sshfs share of ColdShareFolder, taken down at exit.
struct TColdShare {
    std::string state;
    ~TColdShare() {
        if (!state.empty()) {
            const std::string command = "'" TARNEL_SHARE_SCRIPT "' unmount '" + state + "'";
            (void)!std::system(command.c_str());
            // At the program's exit: a folder that cannot be removed is said, not thrown.
            std::error_code failure;
            std::filesystem::remove_all(state, failure);
            if (failure) {
                std::fprintf(stderr, "cannot remove %s: %s\n", state.c_str(),
                             failure.message().c_str());
            }
        }
    }
};

}  // namespace

TSwappedRegister::TSwappedRegister(const std::string& folder, const std::string& registerBytes)
    : m_folder(folder) {
    const std::filesystem::path path(folder);
    PutBackSwappedRegister(path);
    std::filesystem::rename(path / "FileList.Qdx", path / kSwappedAway);
    std::ofstream(path / "FileList.Qdx", std::ios::binary) << registerBytes;
}

TSwappedRegister::~TSwappedRegister() {
    PutBackSwappedRegister(m_folder);
}

namespace {

// The state folder of the mounted share, or "" when it cannot be mounted here.
std::string ColdShare() {
    static TColdShare share;
    static bool tried = false;
    if (tried) {
        return share.state;
    }
    tried = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return "";
    }
    share.state = pattern;
    const std::string command =
        "SHARE_SSHFS_OPTIONS=dir_cache=no,entry_timeout=0,attr_timeout=0,"
        "negative_timeout=0 '" TARNEL_SHARE_SCRIPT "' mount sshfs '" +
        share.state + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::filesystem::remove_all(share.state);
        share.state.clear();
    }
    return share.state;
}

// A folder of the share made by `make` on the share's far side on first use, as the mount
// shows it.
std::string OnColdShare(const std::string& name,
                        const std::function<void(const std::filesystem::path&)>& make) {
    const std::string state = ColdShare();
    if (state.empty()) {
        return "";
    }
    const auto remote = std::filesystem::path(state) / "remote" / name;
    if (!std::filesystem::exists(remote)) {
        make(remote);
    }
    return state + "/mnt/" + name;
}

}  // namespace

std::string ColdShareFolder(int taken) {
    return OnColdShare("set", [taken](const std::filesystem::path& folder) {
        MakeRegisterFolder(folder, taken, 1);
    });
}

std::string ColdShareQuestionSet(int count) {
    return OnColdShare("questions-" + std::to_string(count),
                       [count](const std::filesystem::path& folder) {
                           MakeRegisterFolder(folder, count, 0, TFileContents::Question);
                       });
}

std::string EmptySetFolder(int count, bool onShare) {
    const std::string name = "empty-" + std::to_string(count);
    if (onShare) {
        return OnColdShare(name, [count](const std::filesystem::path& folder) {
            MakeRegisterFolder(folder, 0, count);
        });
    }
    const auto folder = Root() / name;
    if (!std::filesystem::exists(folder / "FileList.Qdx")) {
        MakeRegisterFolder(folder, 0, count);
    }
    return folder.string();
}

std::string QuestionSetFolder(int count) {
    const auto folder = Root() / ("questions-" + std::to_string(count));
    const auto done = folder / ".complete";
    if (!std::filesystem::exists(done)) {
        std::filesystem::remove_all(folder);
        MakeRegisterFolder(folder, count, 0, TFileContents::Question);
        std::ofstream(done).put('\n');
    }
    return folder.string();
}

// The words a school's questions use, of the dictionary's list.
constexpr int kCommonWords = 60'000;

std::string CzechSentence(unsigned index, std::size_t characters) {
    static const char* const kWords[] = {
        "kolik",    "nohou",     "má",         "pavouk",  "hmyz",         "které",
        "město",    "je",        "hlavním",    "městem",  "Slovenska",    "Česka",
        "řeka",     "teče",      "přes",       "Prahu",   "Brno",         "nejvyšší",
        "hora",     "republiky", "Sněžka",     "kdo",     "napsal",       "román",
        "Karel",    "Čapek",     "Božena",     "Němcová", "babička",      "rok",
        "bitva",    "na",        "Bílé",       "hoře",    "kolikátý",     "den",
        "týdne",    "středa",    "žluťoučký",  "kůň",     "úpěl",         "ďábelské",
        "ódy",      "voda",      "vře",        "při",     "stupních",     "Celsia",
        "jak",      "se",        "jmenuje",    "hlavní",  "zelený",       "barvivo",
        "rostlin",  "chlorofyl", "molekula",   "kyslíku", "atomy",        "vodíku",
        "dvě",      "tři",       "čtyři",      "pět",     "šest",         "sedm",
        "osm",      "devět",     "deset",      "správná", "odpověď",      "otázka",
        "zeměpis",  "dějepis",   "přírodopis", "fyzika",  "chemie",       "matematika",
        "násobení", "dělení",    "součet",     "rozdíl",  "trojúhelník",  "čtverec",
        "obvod",    "obsah",     "rychlost",   "světla",  "zvuku",        "planeta",
        "Slunce",   "Měsíc",     "Země",       "Mars",    "Jupiter",      "největší",
        "nejmenší", "savec",     "pták",       "ryba",    "obojživelník", "plaz",
        "včela",    "mravenec",  "les",        "louka",   "pole",         "rybník",
        "hrad",     "zámek",     "král",       "císař",   "Karel",        "Otakar",
        "Přemysl",  "kníže",     "Václav",     "svatý",   "kostel",       "most",
        "Vltava",   "Labe",      "Morava",     "Odra",
    };
    // Typos as authors make them: a letter left out, two swapped, a wrong vowel.
    static const char* const kTypos[] = {"pavuk", "Bratyslava", "mněsto",  "hlvní",    "kolk",
                                         "čtyry", "odpoveď",    "spravná", "zemněpis", "fyzyka"};
    std::uint32_t state = index * 2654435761U + 12345U;
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state >> 8;
    };
    // Most words come from the dictionary's own list, as often as words of a language are used
    // (Zipf's law: the nth most common word about 1/n as often as the first), so that ten
    // thousand questions hold some twenty thousand distinct words, as Czech texts of their
    // length do.
    static const std::vector<std::string> dictionaryWords = [] {
        std::vector<std::string> words;
        std::ifstream list(SpellingFiles().wordFile);
        std::string line;
        std::getline(list, line);  // the count
        while (std::getline(list, line)) {
            words.push_back(line.substr(0, line.find('/')));
        }
        return words;
    }();
    std::string sentence;
    while (sentence.size() < characters) {
        if (!sentence.empty()) {
            sentence += ' ';
        }
        const std::uint32_t pick = next();
        if (pick % 29 == 0) {
            sentence += kTypos[next() % std::size(kTypos)];
        } else if (pick % 13 == 0) {
            sentence += std::to_string(next() % 2000);
        } else if (pick % 3 != 0 && !dictionaryWords.empty()) {
            const double rank = std::pow(static_cast<double>(kCommonWords),
                                         static_cast<double>(next() % 65536) / 65536.0);
            // Spread over the whole list: its words stand in alphabetical order.
            const auto at = static_cast<std::size_t>(rank) * 7919 % dictionaryWords.size();
            sentence += dictionaryWords[at];
        } else {
            sentence += kWords[next() % std::size(kWords)];
        }
    }
    sentence += '?';
    return sentence;
}

namespace {

// A register of `count` names in `folder`, each with a question of Czech sentences, the first
// from the sentences' `first`th on.
void WriteCzechSet(const std::filesystem::path& folder, int count, unsigned first) {
    std::filesystem::create_directories(folder);
    std::ofstream fileRegister(folder / "FileList.Qdx", std::ios::binary);
    for (int i = 0; i < count; ++i) {
        const std::string name = NameOf(i);
        fileRegister << name << "\r\n";
        const auto index = (first + static_cast<unsigned>(i)) * 5;
        std::ofstream question(folder / name, std::ios::binary);
        question << "Vytvoreno programem Editor otazek v1.1\r\n2\r\n"
                 << Utf8ToCp1250(CzechSentence(index, 60)) << "\r\n";
        for (unsigned answer = 1; answer <= 4; ++answer) {
            question << Utf8ToCp1250(CzechSentence(index + answer, 15)) << "\r\n";
        }
        question << "0\r\nbench\r\n";
    }
}

}  // namespace

std::string CzechQuestionSetFolder(int count) {
    const auto folder = Root() / ("czech-questions-" + std::to_string(count));
    const auto done = folder / ".complete";
    if (std::filesystem::exists(done)) {
        return folder.string();
    }
    std::filesystem::remove_all(folder);
    WriteCzechSet(folder, count, 0);
    std::ofstream(done).put('\n');
    return folder.string();
}

std::string CzechBankFolder(int sets, int questions) {
    const auto folder =
        Root() / ("czech-bank-" + std::to_string(sets) + "-" + std::to_string(questions));
    const auto done = folder / ".complete";
    if (std::filesystem::exists(done)) {
        return folder.string();
    }
    std::filesystem::remove_all(folder);
    for (int set = 0; set < sets; ++set) {
        WriteCzechSet(
            folder / ("rok-" + std::to_string(set % 10)) / ("sada-" + std::to_string(set)),
            questions, static_cast<unsigned>(set * questions));
    }
    std::ofstream(done).put('\n');
    return folder.string();
}

std::string RegisterFolder(int count, int extra) {
    const auto folder =
        Root() / ("register-" + std::to_string(count) + "-" + std::to_string(extra));
    const auto done = folder / ".complete";
    if (std::filesystem::exists(done)) {
        PutBackSwappedRegister(folder);
        return folder.string();
    }
    std::filesystem::remove_all(folder);
    MakeRegisterFolder(folder, count, extra);
    std::ofstream(done).put('\n');
    return folder.string();
}

std::string LongNameFolder(long bytes) {
    const auto folder = Root() / ("long-name-" + std::to_string(bytes));
    const auto done = folder / ".complete";
    if (!std::filesystem::exists(done)) {
        std::filesystem::create_directories(folder);
        std::ofstream fileRegister(folder / "FileList.Qdx", std::ios::binary);
        const std::string chunk(1 << 20, 'n');
        for (long left = bytes; left > 0; left -= static_cast<long>(chunk.size())) {
            fileRegister.write(chunk.data(), std::min<long>(left, static_cast<long>(chunk.size())));
        }
        fileRegister << "\r\n";
        fileRegister.close();
        std::ofstream(done).put('\n');
    }
    return folder.string();
}

long PeakKilobytesOf(void (*work)(const std::string& folder), const std::string& folder) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The peak starts afresh here, not at what the benchmark process reached before the fork,
        // and the memory its earlier cases freed goes back first, or the work would reuse it
        // unseen.
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKilobytes("VmRSS");
        work(folder);
        const long growth = StatusKilobytes("VmHWM") - before;
        (void)!::write(channel[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(channel[1]);
    long peak = -1;
    if (::read(channel[0], &peak, sizeof peak) != sizeof peak) {
        peak = -1;
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return peak;
}

}  // namespace tarnel::bench
