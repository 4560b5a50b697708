#pragma once

#include <csignal>
#include <sys/resource.h>

namespace velmora::testing {

// A full disk without root: while it lives, no file of this process may grow past bytes (a
// write past it fails with EFBIG; SIGXFSZ, which would end the process, is ignored). The
// limit and the signal's handling before it come back when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_before);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, _before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The same in a child about to run a program (a QProcess's child process modifier): the
    // limit and the ignored signal carry over into the program.
    static void inChild(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    rlimit _before{};
    void (*_handler)(int) = SIG_DFL;
};

} // namespace velmora::testing
