// No thread of a test program outlives its tests: a thread still running, or still ending, as
// the program exits races LeakSanitizer, which stops every thread to look for leaks then.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tarnel::test {

// The names of the process's threads other than the calling one, once they have had
// `patience` to end: threads that were told to end may still be on their way out.
std::vector<std::string> ThreadsLeft(std::chrono::milliseconds patience);

// What a test program's main returns: `testsResult`, unless a thread is left, which is named
// on standard error and fails the program.
int ResultWithNoThreadLeft(int testsResult);

}  // namespace tarnel::test
