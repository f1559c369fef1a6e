// Threads taking the sets in order, each set by one thread, and no thread further than a few
// sets ahead of what was taken.
#include "SetsReadAhead.h"

#include <algorithm>

namespace tarnel {

namespace {

// How far the reading may run ahead of the writing: what waits is at most as many sets' changed
// files.
constexpr std::size_t kSetsAhead = 4;

}  // namespace

TSetsReadAhead::TSetsReadAhead(std::vector<TSetToRead> sets, const TCzechWords& words,
                               std::size_t threads)
    : m_sets(std::move(sets)), m_read(m_sets.size()) {
    try {
        for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
            m_threads.emplace_back(&TSetsReadAhead::ReadSets, this, words);
        }
    } catch (...) {
        StopAndWait();
        throw;
    }
}

TSetsReadAhead::~TSetsReadAhead() {
    StopAndWait();
}

void TSetsReadAhead::StopAndWait() {
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_setTaken.notify_all();
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

TSetChanges TSetsReadAhead::Next() {
    std::unique_lock lock(m_lock);
    const std::size_t next = m_taken;
    m_setRead.wait(lock, [&] { return m_read[next].changes || m_read[next].failure; });
    TRead read = std::move(m_read[next]);
    m_read[next] = {};
    ++m_taken;
    lock.unlock();
    m_setTaken.notify_all();
    if (read.failure) {
        std::rethrow_exception(read.failure);
    }
    return std::move(*read.changes);
}

bool TSetsReadAhead::NextIsRead() {
    const std::lock_guard lock(m_lock);
    return m_taken < m_read.size() && (m_read[m_taken].changes || m_read[m_taken].failure);
}

void TSetsReadAhead::ReadSets(TCzechWords words) {
    std::optional<TSetChangesReader> reader;
    std::exception_ptr readerFailure;
    try {
        reader.emplace(std::move(words));
    } catch (...) {
        readerFailure = std::current_exception();
    }
    for (;;) {
        std::size_t set = 0;
        {
            std::unique_lock lock(m_lock);
            m_setTaken.wait(lock, [&] {
                return m_stopping || m_claimed == m_sets.size() || m_claimed < m_taken + kSetsAhead;
            });
            if (m_stopping || m_claimed == m_sets.size()) {
                return;
            }
            set = m_claimed++;
        }
        TRead read;
        try {
            if (readerFailure) {
                std::rethrow_exception(readerFailure);
            }
            read.changes = reader->Read(m_sets[set].folder, m_sets[set].indexed);
        } catch (...) {
            read.failure = std::current_exception();
        }
        {
            const std::lock_guard lock(m_lock);
            m_read[set] = std::move(read);
        }
        m_setRead.notify_all();
    }
}

}  // namespace tarnel
