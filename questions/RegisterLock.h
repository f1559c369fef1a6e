// The register's lock, "FileList.Qdx.lock", held by a program while it writes the register, so
// that programs enlarging one register at once (teachers on one share) lose none of each other's
// names. It is made by the exclusive claim the saves make, so it works on every file system a
// set is kept on. A program that ends without removing it (killed, its share gone) leaves it
// behind; the programs after it say so, with its age, and change nothing.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "Failure.h"
#include "SetFolder.h"

namespace tarnel {

inline constexpr const char* kRegisterLockName = "FileList.Qdx.lock";
// No enlargement takes this long: a lock this old was left behind.
inline constexpr std::time_t kAbandonedLockAge = 10 * 60;
// How long a program waits for another one's lock.
inline constexpr std::chrono::milliseconds kLockWait{10'000};

// The lock could not be had: another program is writing the register, or left its lock.
// Its message says why, with what the author can do.
class TRegisterLocked : public TFailure {
public:
    // `age`: seconds since the lock was made; nothing when it went meanwhile.
    explicit TRegisterLocked(std::optional<std::time_t> age);

    bool Abandoned() const { return m_age && *m_age >= kAbandonedLockAge; }

private:
    std::optional<std::time_t> m_age;
};

class TRegisterLock {
public:
    // Takes the lock in the set's folder, waiting up to `wait` for another program to let it go.
    // Throws TRegisterLocked, or TIoFailure when the lock cannot be made at all.
    explicit TRegisterLock(TSetFolder set, std::chrono::milliseconds wait = kLockWait);
    // Removes the lock.
    ~TRegisterLock();
    TRegisterLock(const TRegisterLock&) = delete;
    TRegisterLock& operator=(const TRegisterLock&) = delete;

private:
    TSetFolder m_set;
};

}  // namespace tarnel
