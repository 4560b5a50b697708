#include "GatedHttpServer.h"

#include "HostTunables.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <limits>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::host {

namespace {

using Clock = std::chrono::steady_clock;

// Runs each task at once on the calling thread (the accepting one).
class InlineQueue : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

void addressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int got = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                         : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (got != 0) {
        return;
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    ip = text;
}

// One request already read whole from the socket; answers are written to the socket, each
// write waiting at most the write time-out.
class WholeRequestStream : public httplib::Stream {
public:
    WholeRequestStream(int fd, std::string request, std::chrono::milliseconds writeTimeout)
        : _fd(fd), _request(std::move(request)), _writeTimeout(writeTimeout) {}

    bool is_readable() const override { return _offset < _request.size(); }
    bool is_writable() const override {
        pollfd out{_fd, POLLOUT, 0};
        return poll(&out, 1, static_cast<int>(_writeTimeout.count())) > 0 &&
               (out.revents & (POLLERR | POLLHUP)) == 0;
    }
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, _request.size() - _offset);
        std::memcpy(ptr, _request.data() + _offset, n);
        _offset += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        return ::send(_fd, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(_fd, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(_fd, false, ip, port);
    }
    socket_t socket() const override { return _fd; }

private:
    int _fd;
    std::string _request;
    std::size_t _offset = 0;
    std::chrono::milliseconds _writeTimeout;
};

const char* statusLine(int status) {
    switch (status) {
    case 408:
        return "HTTP/1.1 408 Request Timeout\r\n";
    case 431:
        return "HTTP/1.1 431 Request Header Fields Too Large\r\n";
    default:
        return "HTTP/1.1 400 Bad Request\r\n";
    }
}

} // namespace

GatedHttpServer::GatedHttpServer(const ConnectionLimits& limits) : _limits(limits) {
    new_task_queue = [] { return new InlineQueue; };
    set_keep_alive_max_count(_limits.keepAliveMaxRequests);
    set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(_limits.idleTimeout).count());
    set_write_timeout(_limits.writeTimeout);
    set_read_timeout(_limits.requestTimeout);
}

GatedHttpServer::~GatedHttpServer() = default;

bool GatedHttpServer::serve() {
    _epoll = epoll_create1(EPOLL_CLOEXEC);
    _wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Stays readable once written, so that every worker wakes to stop.
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = 0;
    epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &wake);
    _stopping = false;
    _threads.emplace_back([this] { keepDeadlines(); });
    for (std::size_t i = 0; i < std::max<std::size_t>(_limits.workers, 1); ++i) {
        _threads.emplace_back([this] { workerLoop(); });
    }

    const bool served = listen_after_bind();

    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _stopped.notify_all();
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(_wake, &one, sizeof one);
    for (std::thread& thread : _threads) {
        thread.join();
    }
    _threads.clear();
    for (const auto& [id, connection] : _waiting) {
        close(connection.fd);
    }
    _waiting.clear();
    close(_wake);
    close(_epoll);
    return served;
}

bool GatedHttpServer::process_and_close_socket(socket_t sock) {
    Connection connection;
    connection.fd = sock;
    connection.deadline = Clock::now() + _limits.requestTimeout;
    wait(std::move(connection), false);
    return true;
}

void GatedHttpServer::wait(Connection connection, bool added) {
    const int fd = connection.fd;
    epoll_event watch{};
    watch.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    {
        std::lock_guard lock(_mutex);
        if (_stopping) {
            close(fd);
            return;
        }
        connection.id = _nextId++;
        watch.data.u64 = connection.id;
        _waiting.emplace(connection.id, std::move(connection));
        // Armed under the lock: the deadline keeper closes (and so frees the descriptor
        // number) only under it too.
        epoll_ctl(_epoll, added ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &watch);
    }
}

void GatedHttpServer::workerLoop() {
    for (;;) {
        epoll_event event{};
        if (epoll_wait(_epoll, &event, 1, -1) != 1) {
            continue;
        }
        Connection connection;
        {
            std::lock_guard lock(_mutex);
            if (_stopping) {
                return;
            }
            const auto it = _waiting.find(event.data.u64);
            // Gone: closed at its deadline just now.
            if (it == _waiting.end()) {
                continue;
            }
            connection = std::move(it->second);
            _waiting.erase(it);
        }
        onReadable(std::move(connection));
    }
}

void GatedHttpServer::onReadable(Connection connection) {
    thread_local std::vector<char> chunk;
    chunk.resize(_limits.headMaxBytes + 1);
    const std::size_t room = chunk.size() - std::min(connection.buffer.size(), chunk.size() - 1);
    const ssize_t n = recv(connection.fd, chunk.data(), room, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return wait(std::move(connection), true);
    }
    if (n <= 0) {
        close(connection.fd);
        return;
    }
    connection.buffer.append(chunk.data(), static_cast<std::size_t>(n));
    for (;;) {
        const std::string& buffer = connection.buffer;
        // A TLS record (a client hello) on this plain port.
        if (buffer.size() >= 2 && buffer[0] == '\x16' && buffer[1] == '\x03') {
            return refuse(connection, 400);
        }
        if (connection.idle && !buffer.empty()) {
            connection.idle = false;
            connection.deadline = Clock::now() + _limits.requestTimeout;
        }
        const auto end = buffer.find("\r\n\r\n");
        if (end == std::string::npos || end + 4 > _limits.headMaxBytes) {
            if (buffer.size() >= _limits.headMaxBytes) {
                return refuse(connection, 431);
            }
            return wait(std::move(connection), true);
        }
        if (!answer(connection, end + 4)) {
            return;
        }
        connection.idle = connection.buffer.empty();
        connection.deadline =
            Clock::now() + (connection.idle ? _limits.idleTimeout : _limits.requestTimeout);
        if (connection.idle) {
            return wait(std::move(connection), true);
        }
    }
}

bool GatedHttpServer::answer(Connection& connection, std::size_t headBytes) {
    WholeRequestStream stream(connection.fd, connection.buffer.substr(0, headBytes),
                              _limits.writeTimeout);
    connection.buffer.erase(0, headBytes);
    ++connection.served;
    bool last = connection.served >= _limits.keepAliveMaxRequests;
    bool closed = false;
    const bool answered = process_request(stream, last, closed, [&](httplib::Request& request) {
        // A body is never read: what follows the head could not be told from a next request.
        if (request.has_header("Transfer-Encoding") ||
            request.get_header_value("Content-Length", 0).find_first_not_of('0') !=
                std::string::npos) {
            last = true;
        }
        limitRanges(request);
    });
    if (!answered || closed || last) {
        close(connection.fd);
        return false;
    }
    return true;
}

void GatedHttpServer::refuse(Connection& connection, int status) {
    // A TLS client cannot read a plain answer: it is only closed.
    if (status != 400) {
        const std::string answer =
            std::string(statusLine(status)) + "Connection: close\r\nContent-Length: 0\r\n\r\n";
        [[maybe_unused]] const auto sent =
            ::send(connection.fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    close(connection.fd);
    if (_refusalLogger) {
        httplib::Request request;
        httplib::Response response;
        response.status = status;
        _refusalLogger(request, response);
    }
}

void GatedHttpServer::keepDeadlines() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        _stopped.wait_for(lock, kDeadlineCheckInterval);
        const auto now = Clock::now();
        std::vector<Connection> late;
        for (auto it = _waiting.begin(); it != _waiting.end();) {
            if (it->second.deadline <= now) {
                late.push_back(std::move(it->second));
                it = _waiting.erase(it);
            } else {
                ++it;
            }
        }
        for (Connection& connection : late) {
            if (connection.idle) {
                close(connection.fd);
            } else {
                refuse(connection, 408);
            }
        }
    }
}

void GatedHttpServer::limitRanges(httplib::Request& request) const {
    if (request.ranges.size() <= 1) {
        return;
    }
    // Each range as [from, to) on an axis where the file ends at "far"; a suffix range ends
    // there, an open one reaches there.
    constexpr ssize_t far = std::numeric_limits<ssize_t>::max() / 2;
    std::vector<std::pair<ssize_t, ssize_t>> spans;
    for (const auto& [first, last] : request.ranges) {
        if (first < 0) {
            spans.emplace_back(far - std::min(last, far), far);
        } else {
            spans.emplace_back(first, last < 0 ? far : last + 1);
        }
    }
    std::sort(spans.begin(), spans.end());
    bool overlapping = false;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        overlapping = overlapping || spans[i].first < spans[i - 1].second;
    }
    if (overlapping || request.ranges.size() > _limits.rangesMax) {
        request.ranges.clear();
    }
}

} // namespace velmora::host
