#pragma once

#include <cinttypes>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::testing {

// The outcome of a body run in a child process under limits.
struct BoundedRun {
    int exitCode = -1; // the body's result, or -1 when the child was killed
    int signal = 0;    // the signal that killed it (SIGKILL, SIGXCPU, SIGALRM, SIGABRT, ...)
    bool passed() const { return signal == 0 && exitCode == 0; }
};

// Runs body (0 means success) in a forked child whose address space may grow by at most
// extraMemoryBytes beyond what the process holds at the fork (not under AddressSanitizer,
// whose shadow memory needs terabytes of address space) and whose time is capped at seconds
// (CPU and wall clock alike), so a test shows that the work ends within the bounds instead
// of hoping it does.
inline BoundedRun runBounded(const std::function<int()>& body, std::uint64_t extraMemoryBytes,
                             unsigned seconds) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        std::uint64_t pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%" SCNu64, &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = pages * std::uint64_t(sysconf(_SC_PAGESIZE)) + extraMemoryBytes;
        const rlimit memory{limit, limit};
        setrlimit(RLIMIT_AS, &memory);
#else
        (void)extraMemoryBytes;
#endif
        const rlimit cpu{seconds, seconds};
        setrlimit(RLIMIT_CPU, &cpu);
        alarm(seconds);
        int code = 1;
        try {
            code = body();
        } catch (...) {
            code = 3; // bad_alloc and the like
        }
        std::fflush(nullptr);
        std::_Exit(code);
    }
    BoundedRun run;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return run;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

inline constexpr std::uint64_t kMiB = 1024 * 1024;

} // namespace velmora::testing
