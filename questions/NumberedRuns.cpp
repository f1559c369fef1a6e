// Choosing the runs, taking the folder's names into them, and the byte of a numbered name.
#include "NumberedRuns.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "FileNames.h"

namespace tarnel {

namespace {

// Nine digits fit 32 bits.
constexpr std::size_t kWidestNumber = 9;
// A pattern is worth a run when at least this many names of the sample share it, and at least a
// sixteenth of them; a folder has a few such patterns at most.
constexpr std::size_t kFewestInSample = 16;
constexpr std::size_t kShareOfSample = 16;
constexpr std::size_t kMostRuns = 4;
// A run spends at most two bytes per name it holds, plus a few pages: numbers left out here and
// there cost little, and a few far-flung numbers do not make a run of thousands of empty bytes.
constexpr std::size_t kBytesPerName = 2;
constexpr std::size_t kSpareBytes = 4096;
constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
// A taken name's number (below 10^9) and its kind share 32 bits.
constexpr unsigned kKindShift = 30;
constexpr std::uint32_t kNumberBits = (1u << kKindShift) - 1;
constexpr std::size_t kTakenBlock = 64 * 1024;

}  // namespace

void TNumberedRuns::Propose(const std::vector<std::string_view>& sample) {
    std::map<std::tuple<std::string_view, std::size_t, std::string_view>, std::size_t> shared;
    for (const std::string_view name : sample) {
        const std::optional<TNumberedName> parts = SplitNumberedName(name);
        if (parts && parts->digits.size() <= kWidestNumber) {
            ++shared[{parts->prefix, parts->digits.size(), parts->extension}];
        }
    }
    std::vector<std::pair<std::size_t, TRun>> proposed;
    for (const auto& [pattern, count] : shared) {
        if (count >= kFewestInSample && count * kShareOfSample >= sample.size()) {
            const auto& [prefix, width, extension] = pattern;
            TRun run;
            run.prefix = prefix;
            run.width = width;
            run.extension = extension;
            proposed.emplace_back(count, std::move(run));
        }
    }
    std::sort(proposed.begin(), proposed.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    m_runs.clear();
    for (std::size_t i = 0; i < proposed.size() && i < kMostRuns; ++i) {
        m_runs.push_back(std::move(proposed[i].second));
    }
}

std::size_t TNumberedRuns::RunOf(std::string_view name, std::uint32_t& number) const {
    // The name has the run's prefix, width of digits and extension exactly when
    // SplitNumberedName would give those: a prefix never ends in a digit, and an extension
    // holds no dot but its first byte.
    for (std::size_t index = 0; index < m_runs.size(); ++index) {
        const TRun& run = m_runs[index];
        if (name.size() != run.prefix.size() + run.width + run.extension.size() ||
            !name.starts_with(run.prefix) || !name.ends_with(run.extension)) {
            continue;
        }
        const std::string_view digits = name.substr(run.prefix.size(), run.width);
        std::uint32_t value = 0;
        bool allDigits = true;
        for (const char digit : digits) {
            allDigits = allDigits && digit >= '0' && digit <= '9';
            value = value * 10 + static_cast<std::uint32_t>(digit - '0');
        }
        if (allDigits) {
            number = value;
            return index;
        }
    }
    return kNoRun;
}

bool TNumberedRuns::Take(std::string_view name, std::uint8_t kind) {
    std::uint32_t number = 0;
    const std::size_t index = RunOf(name, number);
    if (index == kNoRun) {
        return false;
    }
    TRun& run = m_runs[index];
    run.first = std::min(run.first, number);
    run.last = std::max(run.last, number);
    if (run.taken.empty() || run.taken.back().size() == kTakenBlock) {
        run.taken.emplace_back().reserve(kTakenBlock);
    }
    run.taken.back().push_back(number | static_cast<std::uint32_t>(kind) << kKindShift);
    ++run.count;
    return true;
}

void TNumberedRuns::Settle(const TPutBack& putBack) {
    for (TRun& run : m_runs) {
        const bool dense =
            run.count > 0 && run.last - run.first < run.count * kBytesPerName + kSpareBytes;
        if (dense) {
            run.kinds.assign(std::size_t{run.last - run.first} + 1, kNone);
        }
        for (const std::vector<std::uint32_t>& block : run.taken) {
            for (const std::uint32_t taken : block) {
                const std::uint32_t number = taken & kNumberBits;
                const auto kind = static_cast<std::uint8_t>(taken >> kKindShift);
                if (dense) {
                    run.kinds[number - run.first] = kind;
                } else {
                    putBack(run.NameOf(number), kind);
                }
            }
        }
        run.taken = {};
    }
    std::erase_if(m_runs, [](const TRun& run) { return run.kinds.empty(); });
}

const std::uint8_t* TNumberedRuns::Find(std::string_view name) const {
    static constexpr std::uint8_t kNoEntry = kNone;
    std::uint32_t number = 0;
    const std::size_t index = RunOf(name, number);
    if (index == kNoRun) {
        return nullptr;
    }
    const TRun& run = m_runs[index];
    if (number < run.first || number > run.last) {
        return &kNoEntry;
    }
    return &run.kinds[number - run.first];
}

std::string TNumberedRuns::TRun::NameOf(std::uint32_t number) const {
    const std::string digits = std::to_string(number);
    std::string name = prefix;
    name.append(width - digits.size(), '0');
    name += digits;
    name += extension;
    return name;
}

void TNumberedRuns::ForEach(const TPutBack& visit) const {
    for (const TRun& run : m_runs) {
        // One name written over for each number: only its digits change.
        std::string name = run.NameOf(run.first);
        for (std::size_t i = 0; i < run.kinds.size(); ++i) {
            if (run.kinds[i] == kNone) {
                continue;
            }
            auto number = run.first + static_cast<std::uint32_t>(i);
            for (std::size_t digit = run.prefix.size() + run.width; digit > run.prefix.size();
                 --digit) {
                name[digit - 1] = static_cast<char>('0' + number % 10);
                number /= 10;
            }
            visit(name, run.kinds[i]);
        }
    }
}

}  // namespace tarnel
