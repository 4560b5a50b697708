#include "HostOptions.h"
#include "HostServer.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

using namespace velmora::host;

int main(int argc, char** argv) {
    std::string error;
    const auto options = parseHostOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "velmora-host: %s\n%s", error.c_str(), hostUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(hostVersion().c_str(), stdout);
        return 0;
    }

    // Connections waiting for their request each hold a descriptor: allow as many as the
    // system lets this process have.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // The time zone is read once, before any worker thread asks for local times.
    tzset();

    // SIGINT and SIGTERM stop the server from a thread of their own.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    auto server = HostServer::create(*options, error);
    if (!server) {
        std::fprintf(stderr, "velmora-host: %s\n", error.c_str());
        return 1;
    }
    const int port = server->bind(options->bind, options->port);
    if (port <= 0) {
        std::fprintf(stderr, "velmora-host: cannot listen on %s port %d\n", options->bind.c_str(),
                     options->port);
        return 1;
    }
    std::printf("%d\n", port);
    std::fflush(stdout);

    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        server->stop();
    });
    const bool served = server->listen();
    // Wake the stopper when listening ended for another reason.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}
