// Starting a program with posix_spawn, its output in temporary files.
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "TempFolder.h"

// Runs a program in two steps, so that several can be started before the first is waited for.
// Output goes to temporary files and not to pipes, so a program that prints a lot cannot block
// while nobody reads. WaitForProgram reads those files once the program has ended and then removes
// them, so it is called once per started program.
extern char** environ;

namespace tarnel::test {

TStartedProgram StartProgram(const std::string& program,
                             const std::vector<std::string>& arguments) {
    // The process number keeps test processes apart and the counter keeps runs within one apart,
    // even from several threads: process 4711 gets "tarnel-program-4711-0.out", then "-1.out".
    static std::atomic<int> runs{0};
    TStartedProgram started;
    started.outPath =
        (std::filesystem::temp_directory_path() /
         ("tarnel-program-" + std::to_string(::getpid()) + "-" + std::to_string(runs++) + ".out"))
            .string();
    started.errPath = started.outPath + ".err";
    // The pointers borrow from the caller's strings, which outlive the spawn call; the list must
    // end with a null pointer.
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, started.outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, started.errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = ::posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // WaitForProgram knows a failed start by this value and then touches neither process nor
        // files.
        started.pid = -1;
        started.failure = "cannot start " + program + ": " + std::strerror(error);
    }
    return started;
}

TProgramRun WaitForProgram(const TStartedProgram& started) {
    TProgramRun run;
    if (started.pid < 0) {
        run.err = started.failure;
        return run;
    }
    int status = 0;
    ::waitpid(started.pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(started.outPath).value_or("");
    run.err = ReadFile(started.errPath).value_or("");
    std::filesystem::remove(started.outPath);
    std::filesystem::remove(started.errPath);
    return run;
}

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return WaitForProgram(StartProgram(program, arguments));
}

}  // namespace tarnel::test
