// Sets read on threads of their own while the index writes the ones read before: the reading
// (the files' stamps, the changed files, their words, stems and typos) and the writing each take
// a core, and a bank's sets are read side by side. A few sets ahead at most, so that what waits
// to be written stays small.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SetChanges.h"

namespace tarnel {

struct TSetToRead {
    std::string folder;
    std::int64_t setId = 0;  // the index's, where it knows the set
    // Its files as the index holds them, where the threads do not look them up themselves.
    TIndexedFiles indexed;
};

class TSetsReadAhead {
public:
    // Starts reading `sets` on `threads` threads, each with a reader of its own. Where
    // `indexFile` is given, each thread looks up what the index holds of a set in it, through a
    // connection of its own; otherwise the sets come with it.
    TSetsReadAhead(std::vector<TSetToRead> sets, const TCzechWords& words, std::size_t threads,
                   const std::string& indexFile = {});
    // Stops the threads between two sets and waits for them.
    ~TSetsReadAhead();
    TSetsReadAhead(const TSetsReadAhead&) = delete;
    TSetsReadAhead& operator=(const TSetsReadAhead&) = delete;

    // The next set's changes, in the order given, once read; throws what reading it threw.
    TSetChanges Next();
    // Whether Next would give them without waiting.
    bool NextIsRead();

private:
    struct TRead {
        std::optional<TSetChanges> changes;
        std::exception_ptr failure;
    };
    void ReadSets(TCzechWords words, std::string indexFile);
    void StopAndWait();

    std::vector<TSetToRead> m_sets;
    std::vector<TRead> m_read;
    std::size_t m_claimed = 0;  // sets a thread took to read
    std::size_t m_taken = 0;    // sets Next gave
    bool m_stopping = false;
    std::mutex m_lock;
    std::condition_variable m_setRead;
    std::condition_variable m_setTaken;
    std::vector<std::thread> m_threads;
};

}  // namespace tarnel
