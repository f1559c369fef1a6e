// Running one of the project's command-line programs as a user would, with its output and exit
// status, alone or several at once.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarnel::test {

struct TProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit normally or could not start
    std::string out;
    std::string err;
};

// A program started by StartProgram, to be waited for with WaitForProgram.
struct TStartedProgram {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
    std::string failure;  // why it could not start
};

// Starts `program` with `arguments` in the working folder, its output going to files of its own.
TStartedProgram StartProgram(const std::string& program, const std::vector<std::string>& arguments);
TProgramRun WaitForProgram(const TStartedProgram& started);
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace tarnel::test
