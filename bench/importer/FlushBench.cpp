// How a set of files is best made durable: FILES files of BYTES each are written to temporary
// names in DIR, made durable by one strategy, renamed into place and the folder synced; ROUNDS
// rounds run every strategy once each, in turn, so that they share the machine's load:
//   flush_bench DIR [FILES] [BYTES] [ROUNDS]
// Prints each strategy's median, lowest and highest wall time in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// fdatasync of every file from up to `threads` threads at once.
void syncInParallel(const std::vector<int>& fds, std::size_t threads) {
    threads = std::min(threads, fds.size());
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back([&fds, t, threads] {
            for (std::size_t k = t; k < fds.size(); k += threads)
                fdatasync(fds[k]);
        });
    for (std::thread& w : workers)
        w.join();
}

struct Strategy {
    const char* name;
    bool syncEachWrite; // fdatasync right after each file is written
    std::function<void(const std::string& dir, const std::vector<int>& fds)> flush;
};

const std::vector<Strategy>& strategies() {
    static const std::vector<Strategy> all = {
        {"fdatasync after each write (one by one)", true, nullptr},
        {"fdatasync of each, one by one, after all writes", false,
         [](const std::string&, const std::vector<int>& fds) {
             for (int fd : fds)
                 fdatasync(fd);
         }},
        {"start writeback of all, then fdatasync one by one", false,
         [](const std::string&, const std::vector<int>& fds) {
             for (int fd : fds)
                 sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
             for (int fd : fds)
                 fdatasync(fd);
         }},
        {"syncfs of the folder's file system", false,
         [](const std::string& dir, const std::vector<int>&) {
             const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             syncfs(fd);
             close(fd);
         }},
        {"fdatasync from 8 threads", false,
         [](const std::string&, const std::vector<int>& fds) { syncInParallel(fds, 8); }},
        {"fdatasync from 16 threads", false,
         [](const std::string&, const std::vector<int>& fds) { syncInParallel(fds, 16); }},
        {"fdatasync from one thread per file", false,
         [](const std::string&, const std::vector<int>& fds) { syncInParallel(fds, fds.size()); }},
    };
    return all;
}

double runOnce(const Strategy& s, const std::string& dir, int files, const std::string& bytes) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<int> fds;
    for (int k = 0; k < files; ++k) {
        const std::string temp = dir + "/.r" + std::to_string(k) + ".part";
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
            std::perror(temp.c_str());
            std::exit(1);
        }
        if (s.syncEachWrite)
            fdatasync(fd);
        fds.push_back(fd);
    }
    if (s.flush)
        s.flush(dir, fds);
    for (int k = 0; k < files; ++k) {
        close(fds[std::size_t(k)]);
        const std::string temp = dir + "/.r" + std::to_string(k) + ".part";
        const std::string target = dir + "/r" + std::to_string(k) + ".xml";
        rename(temp.c_str(), target.c_str());
    }
    const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(folder);
    close(folder);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: flush_bench DIR [FILES] [BYTES] [ROUNDS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int files = argc > 2 ? std::atoi(argv[2]) : 57;
    const std::string bytes(argc > 3 ? std::size_t(std::atol(argv[3])) : 115000, 'x');
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 10;
    mkdir(dir.c_str(), 0755);
    std::vector<std::vector<double>> times(strategies().size());
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t s = 0; s < strategies().size(); ++s)
            times[s].push_back(runOnce(strategies()[s], dir, files, bytes));
    }
    std::printf("%d files of %zu bytes, %d rounds: median (lowest to highest) ms\n", files,
                bytes.size(), rounds);
    for (std::size_t s = 0; s < strategies().size(); ++s) {
        std::vector<double>& t = times[s];
        std::sort(t.begin(), t.end());
        std::printf("%-52s %7.1f (%6.1f to %6.1f)\n", strategies()[s].name, t[t.size() / 2],
                    t.front(), t.back());
    }
    for (int k = 0; k < files; ++k)
        unlink((dir + "/r" + std::to_string(k) + ".xml").c_str());
    rmdir(dir.c_str());
    return 0;
}
