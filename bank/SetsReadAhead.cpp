// Threads taking the sets in order, each set by one thread, and no thread further than a few
// sets ahead of what was taken.
#include "SetsReadAhead.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "Sqlite.h"

namespace tarnel {

namespace {

// How far the reading may run ahead of the writing: what waits is at most as many sets' changed
// files.
constexpr std::size_t kSetsAhead = 4;

// A thread's own look at the index, which sees what was written before the set was asked for:
// a set is written only once read.
class TIndexLookUp {
public:
    explicit TIndexLookUp(const std::string& indexFile)
        : m_database(indexFile),
          m_filesOf(WithLockWait(m_database)
                        .Prepare("SELECT name, id, size, changed FROM files WHERE set_id = ?1")) {}

    TIndexedFiles FilesOf(std::int64_t setId) {
        TIndexedFiles files;
        m_filesOf.Bind(1, setId);
        while (m_filesOf.Step()) {
            files.emplace(m_filesOf.Text(0),
                          TIndexedFile{.id = m_filesOf.Integer(1),
                                       .stamp = {static_cast<std::uint64_t>(m_filesOf.Integer(2)),
                                                 m_filesOf.Integer(3)}});
        }
        m_filesOf.Reset();
        return files;
    }

private:
    // Before anything is read, the schema among it: another program that makes or writes the
    // index holds it a moment.
    static TDatabase& WithLockWait(TDatabase& database) {
        sqlite3_busy_timeout(database.Handle(), static_cast<int>(kIndexLockWait.count()));
        return database;
    }

    TDatabase m_database;
    TStatement m_filesOf;
};

// The stems the reading threads looked up, shared between them: the dictionary answers one
// thread at a time, and each word form of a bank is asked once, not once a thread.
TCzechWords WithStemsShared(TCzechWords words) {
    if (!words.stemsOf) {
        return words;
    }
    struct TShared {
        TStemsOf stemsOf;
        std::mutex lock;
        std::unordered_map<std::string, std::vector<std::string>> stems;
    };
    auto shared = std::make_shared<TShared>();
    shared->stemsOf = std::move(words.stemsOf);
    words.stemsOf = [shared](const std::string& word) {
        {
            const std::lock_guard lock(shared->lock);
            if (const auto known = shared->stems.find(word); known != shared->stems.end()) {
                return known->second;
            }
        }
        std::vector<std::string> stems = shared->stemsOf(word);
        const std::lock_guard lock(shared->lock);
        shared->stems.emplace(word, stems);
        return stems;
    };
    return words;
}

}  // namespace

TSetsReadAhead::TSetsReadAhead(std::vector<TSetToRead> sets, const TCzechWords& words,
                               std::size_t threads, const std::string& indexFile)
    : m_sets(std::move(sets)), m_read(m_sets.size()) {
    try {
        const TCzechWords shared = WithStemsShared(words);
        for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
            m_threads.emplace_back(&TSetsReadAhead::ReadSets, this, shared, indexFile);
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

void TSetsReadAhead::ReadSets(TCzechWords words, std::string indexFile) {
    std::optional<TSetChangesReader> reader;
    std::optional<TIndexLookUp> lookUp;
    std::exception_ptr readerFailure;
    try {
        reader.emplace(std::move(words));
        if (!indexFile.empty()) {
            lookUp.emplace(indexFile);
        }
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
            // Each set is this thread's alone once claimed.
            TSetToRead& toRead = m_sets[set];
            if (lookUp && toRead.setId != 0) {
                read.changes = reader->Read(toRead.folder, lookUp->FilesOf(toRead.setId));
            } else {
                read.changes = reader->Read(toRead.folder, std::move(toRead.indexed));
            }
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
