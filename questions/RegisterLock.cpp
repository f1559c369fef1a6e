// Claiming the lock, waiting for another program's, and letting it go.
#include "RegisterLock.h"

#include <random>
#include <thread>

#include "CzechCount.h"
#include "FileSystem.h"
#include "IoFailure.h"

namespace tarnel {

namespace {

std::string LockedMessage(std::optional<std::time_t> age) {
    if (age && *age >= kAbandonedLockAge) {
        return "rejstřík je zamčený souborem " + std::string(kRegisterLockName) + " už " +
               CzechCount(static_cast<std::size_t>(*age / 60), "minutu", "minuty", "minut") +
               "; když rejstřík žádný program nemění, zámek smažte";
    }
    return "rejstřík právě mění jiný program (zámek " + std::string(kRegisterLockName) +
           "); zkuste to za chvíli znovu";
}

}  // namespace

TRegisterLocked::TRegisterLocked(std::optional<std::time_t> age)
    : TFailure(LockedMessage(age)), m_age(age) {}

TRegisterLock::TRegisterLock(TSetFolder set, std::chrono::milliseconds wait)
    : m_set(std::move(set)) {
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    // Programs waiting together try at different moments.
    std::minstd_rand jitter{std::random_device{}()};
    while (!ClaimName(m_set, kRegisterLockName)) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            const std::optional<std::time_t> made = LastChange(m_set, kRegisterLockName);
            throw TRegisterLocked(made ? std::optional(std::time(nullptr) - *made) : std::nullopt);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + jitter() % 20));
    }
}

TRegisterLock::~TRegisterLock() {
    try {
        RemoveFile(m_set, kRegisterLockName);
    } catch (const TIoFailure&) {
        // The share went away meanwhile: the lock stays, and the next program names it.
    }
}

}  // namespace tarnel
