/*
 * Checks how the host treats connections at the socket level: requests that arrive slowly or never
 * end, several requests in one send, bytes that are not HTTP, and lists of byte ranges.
 * RawConnection sends bytes exactly as given and reports when the host closes, so a test can stop
 * in the middle of a request and time the close. Each test calls start() before it asks _host for
 * the port. Where a test looks for a log line, it calls stop() before it reads errorOutput().
 */
#include "HostFixture.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* PROBE = "/variant_system_v2/isalive.php";
constexpr const char* PACK = "/variant_system_v2/software_download_content.zip?content_pack=sample";

// A raw TCP connection to the host on loopback.
class RawConnection {
public:
    // A failed connect leaves _fd at -1, which open() reports and the destructor skips. A failed
    // socket() ends the same way, because connect on -1 fails too. Tests must therefore check
    // open() before they rely on the connection.
    explicit RawConnection(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(_fd);
            _fd = -1;
        }
    }
    ~RawConnection() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    // A copy would own the same descriptor, and the second destructor would close a number that
    // may already belong to another socket. This is why the tests keep groups of connections
    // behind unique_ptr.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool open() const { return _fd >= 0; }
    // MSG_NOSIGNAL matters because tests keep sending to connections the host may have closed:
    // without it SIGPIPE would end the whole test process. With it the call returns -1 and this
    // gives false. A partly sent string counts as a failure too.
    bool send(const std::string& bytes) const {
        return ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Everything received until the host closes the connection or the time is up; closed
    // tells which.
    std::string receive(milliseconds within, bool& closed) const {
        std::string bytes;
        closed = false;
        const auto end = Clock::now() + within;
        for (;;) {
            // The time left is worked out again on each pass, so a host that keeps sending small
            // pieces cannot stretch the wait beyond the limit.
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
            pollfd in{_fd, POLLIN, 0};
            // The time is cut to whole milliseconds, so less than one left counts as none. A
            // timeout and a poll error both return what has arrived so far, with closed still
            // false.
            if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0) {
                return bytes;
            }
            char buffer[65536];
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative result an error such as a reset. Both count
            // as closed, since a host that closes with unread input may cause a reset.
            if (n <= 0) {
                closed = true;
                return bytes;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // How long until the host closes the connection, reading what it sends; no value when it
    // is still open after the time given.
    std::optional<milliseconds> closedWithin(milliseconds limit) const {
        // The time runs from this call, not from the connect or the last send. The bytes read are
        // dropped, so a test that needs the answer has to call receive() first.
        const auto from = Clock::now();
        bool closed = false;
        receive(limit, closed);
        if (!closed) {
            return std::nullopt;
        }
        return std::chrono::duration_cast<milliseconds>(Clock::now() - from);
    }

private:
    int _fd;
};

// Each extra header must bring its own line end, because the blank line that ends the request
// follows directly. Without "Connection: close" among them, HTTP/1.1 keeps the connection open
// after the answer.
std::string request(const std::string& pathAndQuery, const std::string& headers = "") {
    return "GET " + pathAndQuery + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

} // namespace

// The connection handling is the same whatever the database.
class HostConnectionTest : public HostTest {};

// Many clients that send their request a header line at a time and never finish: every other
// client is still answered at once, and the slow ones are closed at the request deadline.
TEST_P(HostConnectionTest, SlowClientsKeepNobodyWaiting) {
    start();
    constexpr int SLOW = 80; // more than the 64 workers
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < SLOW; ++i) {
        slow.push_back(std::make_unique<RawConnection>(_host->port()));
        ASSERT_TRUE(slow.back()->open());
        // Only the request line goes out. The blank line never follows, so the request stays
        // unfinished for the whole test.
        ASSERT_TRUE(slow.back()->send("GET " + std::string(PROBE) + " HTTP/1.1\r\n"));
    }
    httplib::Client client("127.0.0.1", _host->port());
    // With these limits a client that gets no worker fails the check below after about a second
    // instead of hanging.
    client.set_read_timeout(1);
    client.set_connection_timeout(1);
    for (int round = 0; round < 6; ++round) {
        // The result of send is not checked, so a connection that the host has closed in the
        // meantime does not fail the test.
        for (auto& connection : slow) {
            connection->send("X-Drip-" + std::to_string(round) + ": 1\r\n");
        }
        const auto from = Clock::now();
        auto result = client.Get(PROBE);
        ASSERT_TRUE(result) << "no answer while slow clients drip, round " << round;
        EXPECT_EQ(result->body, "true");
        EXPECT_LT(Clock::now() - from, milliseconds(500)) << round;
        std::this_thread::sleep_for(milliseconds(300));
    }
}

TEST_P(HostConnectionTest, RequestsNotWholeByTheDeadlineAndIdleConnectionsAreClosed) {
    start({"--request-timeout", "1", "--idle-timeout", "0.5"});
    RawConnection dripping(_host->port());
    RawConnection partial(_host->port());
    RawConnection silent(_host->port());
    RawConnection kept(_host->port());
    ASSERT_TRUE(dripping.open() && partial.open() && silent.open() && kept.open());
    ASSERT_TRUE(partial.send("GET /variant_system_v2/isal"));
    ASSERT_TRUE(dripping.send("GET " + std::string(PROBE) + " HTTP/1.1\r\n"));
    ASSERT_TRUE(kept.send(request(PROBE)));
    bool closed = false;
    // The wait uses its full 300 ms if the host keeps the connection open. That is below the idle
    // limit of 0.5 s, so closed must still be false.
    const std::string answer = kept.receive(milliseconds(300), closed);
    EXPECT_NE(answer.find("\r\n\r\ntrue"), std::string::npos) << answer;
    EXPECT_FALSE(closed);

    const auto from = Clock::now();
    std::optional<milliseconds> drippingClosed;
    // Each pass sends one more header line and waits up to 250 ms for the close. The connection is
    // already about 300 ms old here, so a deadline of 1 s falls some 700 ms into the loop. If each
    // line restarted the deadline, all ten passes would run out after 2.5 s.
    for (int i = 0; i < 10 && !drippingClosed; ++i) {
        dripping.send("X-Drip: " + std::to_string(i) + "\r\n");
        drippingClosed = dripping.closedWithin(milliseconds(250));
    }
    ASSERT_TRUE(drippingClosed) << "a dripping request is still open after 2.5 s";
    EXPECT_LT(Clock::now() - from, milliseconds(1600));
    EXPECT_TRUE(partial.closedWithin(milliseconds(600)));
    EXPECT_TRUE(silent.closedWithin(milliseconds(600)));
    // The idle keep-alive connection was closed half a second after its answer.
    EXPECT_TRUE(kept.closedWithin(milliseconds(100)));
    _host->stop();
    EXPECT_NE(_host->errorOutput().find("Z - - 408\n"), std::string::npos) << _host->errorOutput();
}

TEST_P(HostConnectionTest, KeepAliveConnectionServesRequestsSentTogether) {
    start();
    RawConnection connection(_host->port());
    ASSERT_TRUE(connection.open());
    ASSERT_TRUE(connection.send(request(PROBE) + request(PROBE) + request("/nothing")));
    bool closed = false;
    std::string answers;
    // The third request has no file behind it, and its "Not found" body marks the end of the
    // answers. Twenty passes of 50 ms give the host about a second.
    for (int i = 0; i < 20 && answers.find("Not found") == std::string::npos; ++i) {
        answers += connection.receive(milliseconds(50), closed);
    }
    std::size_t trues = 0;
    for (auto at = answers.find("\r\n\r\ntrue"); at != std::string::npos;
         at = answers.find("\r\n\r\ntrue", at + 1)) {
        ++trues;
    }
    EXPECT_EQ(trues, 2u) << answers;
    EXPECT_NE(answers.find("HTTP/1.1 404"), std::string::npos) << answers;
}

// Every app start sends a TLS hello to the plain port: it is closed at once and holds nothing.
TEST_P(HostConnectionTest, TlsHelloIsClosedAtOnce) {
    start();
    // The start of a TLS 1.2 client hello: a handshake record, no line end anywhere.
    std::string hello = "\x16\x03\x01\x00\xc8\x01\x00\x00\xc4\x03\x03";
    hello += std::string(32, '\x5a');
    hello += std::string("\x00\x00\x04\x13\x01\x00\xff\x01\x00", 9);
    constexpr int HELLOS = 100;
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < HELLOS; ++i) {
        connections.push_back(std::make_unique<RawConnection>(_host->port()));
        ASSERT_TRUE(connections.back()->open());
        ASSERT_TRUE(connections.back()->send(hello));
    }
    // All hellos are sent before the first close is awaited, so the host has to deal with them
    // together. Connections later in the list have usually been closed by the time their turn
    // comes and measure close to zero.
    for (auto& connection : connections) {
        const auto closed = connection->closedWithin(milliseconds(1000));
        ASSERT_TRUE(closed) << "a TLS hello is still open after a second";
        EXPECT_LT(closed->count(), 500);
    }
    EXPECT_EQ(body(PROBE), "true");
    _host->stop();
    EXPECT_NE(_host->errorOutput().find("Z - - 400\n"), std::string::npos);
}

// Many ranges, or overlapping ones, get the whole file once; a few apart are served as asked.
TEST_P(HostConnectionTest, RangesNeverMakeAnAnswerMuchLargerThanTheFile) {
    start();
    const std::string pack = body(PACK);
    // The ranges below reach up to byte 89, so a shorter pack would change what they mean.
    ASSERT_GT(pack.size(), 100u);
    std::string many = "Range: bytes=0-";
    // One range plus 2599 more makes 2600, each covering the whole file. Served literally, the
    // answer would be 2600 times the size of the pack.
    for (int i = 1; i < 2600; ++i) {
        many += ",0-";
    }
    struct Case {
        std::string range;
        int status;
        std::size_t parts;
    };
    // Two suffix ranges such as -50 and -60 overlap because both end at the last byte. The limit
    // for separate ranges lies between the last rows: five get the whole file, four get four
    // parts. The parts value is not read for status 200.
    const Case cases[] = {
        {many, 200, 1},
        {"Range: bytes=0-9,5-20", 200, 1},
        {"Range: bytes=-50,-60", 200, 1},
        {"Range: bytes=0-,10-19", 200, 1},
        {"Range: bytes=0-9,20-29,40-49,60-69,80-89", 200, 1},
        {"Range: bytes=0-9,20-29,40-49,60-69", 206, 4},
        {"Range: bytes=10-19", 206, 1},
    };
    for (const Case& c : cases) {
        RawConnection connection(_host->port());
        ASSERT_TRUE(connection.open());
        // "Connection: close" lets receive() end when the answer is complete, and the check on
        // closed then proves that it was not cut off by the time limit.
        ASSERT_TRUE(connection.send(request(PACK, c.range + "\r\nConnection: close\r\n")));
        bool closed = false;
        const std::string answer = connection.receive(milliseconds(3000), closed);
        const std::string head = c.range.substr(0, 40);
        ASSERT_TRUE(closed) << head;
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << head;
        EXPECT_LT(answer.size(), pack.size() + 1000) << head;
        if (c.status == 200) {
            EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), pack) << head;
        } else if (c.parts > 1) {
            std::size_t parts = 0;
            // In a multipart answer every part carries its own Content-Range line, so counting
            // these lines counts the parts.
            for (auto at = answer.find("Content-Range: bytes "); at != std::string::npos;
                 at = answer.find("Content-Range: bytes ", at + 1)) {
                ++parts;
            }
            EXPECT_EQ(parts, c.parts) << head;
        } else {
            // The expected bytes belong to the one single-range row, 10-19 inclusive. Another such
            // row would need its own expected slice.
            EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), pack.substr(10, 10));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, HostConnectionTest, ::testing::Values(Backend::SQLite),
                         backendName);
