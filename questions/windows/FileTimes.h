// Windows' file times as the time_t the core counts in.
#pragma once

#include <windows.h>

#include <ctime>

namespace tarnel {

// FILETIME counts 100 ns from 1601; time_t seconds from 1970.
inline std::time_t TimeOf(const FILETIME& time) {
    constexpr unsigned long long kTicksPerSecond = 10000000ULL;
    constexpr unsigned long long kEpochDifference = 11644473600ULL;
    const unsigned long long ticks =
        (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<std::time_t>(ticks / kTicksPerSecond - kEpochDifference);
}

}  // namespace tarnel
