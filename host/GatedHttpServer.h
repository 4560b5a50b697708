#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace velmora::host {

// How the server treats its connections.
struct ConnectionLimits {
    std::size_t workers = 1;
    std::chrono::milliseconds requestTimeout{5000};
    std::chrono::milliseconds idleTimeout{2000};
    std::chrono::milliseconds writeTimeout{5000};
    std::size_t keepAliveMaxRequests = 100;
    std::size_t headMaxBytes = 16 * 1024;
    std::size_t rangesMax = 4;
};

// The HTTP server with its connections kept out of the workers until a whole request has
// arrived. Every connection that waits for a request (new, or idle between requests) sits in
// one epoll set; a worker woken for it reads what has arrived into the connection's buffer
// and answers only once the line and headers are all there, otherwise it puts the connection
// back and takes the next one. A connection whose request is not whole by its deadline, that
// stays idle too long or that starts with a TLS record is closed. So no slow or idle client
// ever holds a worker while it waits.
class GatedHttpServer : public httplib::Server {
public:
    explicit GatedHttpServer(const ConnectionLimits& limits);
    ~GatedHttpServer() override;

    // Logs a connection closed without a readable request, as a request with no line.
    void setRefusalLogger(httplib::Logger logger) { _refusalLogger = std::move(logger); }
    // Serves until stop(): listen_after_bind with the workers and the deadline keeper around it.
    bool serve();

private:
    struct Connection {
        int fd = -1;
        std::uint64_t id = 0;
        std::chrono::steady_clock::time_point deadline;
        // Waiting for the first byte of a further request.
        bool idle = false;
        std::size_t served = 0;
        // Bytes read and not yet answered.
        std::string buffer;
    };

    // Runs on the accepting thread: the new connection joins the waiting ones.
    bool process_and_close_socket(socket_t sock) override;

    // Puts a connection among the waiting ones, watched for its next bytes.
    void wait(Connection connection, bool added);
    void workerLoop();
    void onReadable(Connection connection);
    // Answers the request at the head of the buffer; false when the connection is closed.
    bool answer(Connection& connection, std::size_t headBytes);
    void refuse(Connection& connection, int status);
    void keepDeadlines();
    void limitRanges(httplib::Request& request) const;

    ConnectionLimits _limits;
    httplib::Logger _refusalLogger;
    int _epoll = -1;
    int _wake = -1;
    std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    std::uint64_t _nextId = 1;
    std::unordered_map<std::uint64_t, Connection> _waiting;
    std::vector<std::thread> _threads;
};

} // namespace velmora::host
