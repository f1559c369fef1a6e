// The reading thread hands the questions it has read to the typos' thread in small batches (a
// hand-over per question would cost more than its words), and the typos come back indexed by
// the entry they belong to, since the check's entries move while it grows.
#include "SetTypos.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "TypoFinder.h"

namespace tarnel {

namespace {

struct TQuestionRead {
    std::size_t index = 0;
    std::shared_ptr<const TQuestionFile> file;
};

class TTyposAlongside {
public:
    explicit TTyposAlongside(const TSpellChecker& checker)
        : m_finder(checker), m_thread([this] { Run(); }) {}
    // Ends the thread on every path, a check that failed included.
    ~TTyposAlongside() {
        if (m_thread.joinable()) {
            Close();
            m_thread.join();
        }
    }
    TTyposAlongside(const TTyposAlongside&) = delete;
    TTyposAlongside& operator=(const TTyposAlongside&) = delete;

    void Add(std::size_t index, const TEntryCheck& entry) {
        if (!HoldsQuestion(entry)) {
            return;
        }
        m_filling.push_back({index, entry.file});
        if (m_filling.size() >= kBatch) {
            HandOver();
        }
    }

    // Waits for the typos of every question added, and gives each to its entry.
    void GiveTo(TSetCheck& check) {
        HandOver();
        Close();
        m_thread.join();
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
        for (auto& [index, typos] : m_found) {
            check.entries[index].typos = std::move(typos);
        }
        if (check.fallback && HoldsQuestion(*check.fallback)) {
            check.fallback->typos = m_finder.Typos(check.fallback->file->question);
        }
    }

private:
    static constexpr std::size_t kBatch = 64;

    void HandOver() {
        if (m_filling.empty()) {
            return;
        }
        {
            const std::lock_guard lock(m_lock);
            m_waiting.insert(m_waiting.end(), m_filling.begin(), m_filling.end());
        }
        m_filling.clear();
        m_changed.notify_one();
    }

    void Close() {
        {
            const std::lock_guard lock(m_lock);
            m_closed = true;
        }
        m_changed.notify_one();
    }

    void Run() {
        std::vector<TQuestionRead> taken;
        for (;;) {
            {
                std::unique_lock lock(m_lock);
                m_changed.wait(lock, [this] { return m_closed || !m_waiting.empty(); });
                if (m_waiting.empty()) {
                    return;
                }
                std::swap(taken, m_waiting);
            }
            if (m_failure) {
                taken.clear();
                continue;
            }
            try {
                for (const TQuestionRead& read : taken) {
                    m_found.emplace_back(read.index, m_finder.Typos(read.file->question));
                }
            } catch (...) {
                m_failure = std::current_exception();
            }
            taken.clear();
        }
    }

    TTypoFinder m_finder;
    std::vector<TQuestionRead> m_filling;  // the reading thread's
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<TQuestionRead> m_waiting;
    bool m_closed = false;
    // The typos' thread's until it has ended.
    std::vector<std::pair<std::size_t, std::vector<std::string>>> m_found;
    std::exception_ptr m_failure;
    std::thread m_thread;  // last: it starts once everything it uses is there
};

}  // namespace

TSetCheck CheckQuestionSetWithTypos(const TSetFolder& set, const TSpellChecker& checker,
                                    const TEntriesRead& entriesRead) {
    TTyposAlongside typos(checker);
    TSetCheck check = CheckQuestionSet(
        set, entriesRead,
        [&typos](std::size_t index, const TEntryCheck& entry) { typos.Add(index, entry); });
    typos.GiveTo(check);
    return check;
}

}  // namespace tarnel
