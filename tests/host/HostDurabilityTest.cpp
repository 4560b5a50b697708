/*
 * Checks that an answer of "true" to a score log means the log is stored, both when the host is
 * killed under load and when its database goes away for a while. The first test notes the ids that
 * were acknowledged and compares them with the table after a restart. The second runs its own
 * Postgres server and host process, halts and resumes the server, and reads the table directly at
 * the end.
 */
#include "HostFixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

// Every log the host answered "true" to is there after the host is killed under load and
// started again.
TEST_P(HostTest, AcknowledgedLogsSurviveAKillUnderLoad) {
    start();
    constexpr int CLIENTS = 16;
    std::mutex mutex;
    std::set<std::string> acknowledged;
    // Counted before each request goes out, so it is an upper bound for the number of rows that
    // can be stored.
    std::atomic<int> sent{0};
    std::vector<std::thread> clients;
    const int port = _host->port();
    for (int c = 0; c < CLIENTS; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(5);
            for (int i = 0;; ++i) {
                // Client 3 sends "3-0", "3-1" and so on, so no id occurs twice and a set can stand
                // for the rows.
                const std::string id = std::to_string(c) + "-" + std::to_string(i);
                ++sent;
                auto result = client.Get(
                    ("/variant_system_v2/software_log_score.php?&score=1&routine_id=" + id)
                        .c_str());
                // This is the only way out of the endless loop: once the host is killed, requests
                // get no answer and join() below can return. A request cut off here may still have
                // been stored, but it is not noted as acknowledged.
                if (!result) {
                    return;
                }
                if (result->status == 200 && result->body == "true") {
                    std::lock_guard lock(mutex);
                    acknowledged.insert(id);
                }
            }
        });
    }
    // Kill while the logs are coming in.
    for (int wait = 0; wait < 500 && sent < 2000; ++wait) {
        // The wait ends at 2000 requests or after about 5 s, whichever comes first.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _host->kill();
    for (std::thread& client : clients) {
        client.join();
    }
    // Without a fair number of acknowledged logs the comparison would pass while proving nothing.
    ASSERT_GT(acknowledged.size(), 100u);

    start();
    EXPECT_EQ(body("/variant_system_v2/isalive.php"), "true");
    std::set<std::string> stored;
    for (const auto& row : rows("SELECT routine_id FROM score_log")) {
        stored.insert(row[0]);
    }
    std::size_t missing = 0;
    // Only this direction is an error. Stored ids that were never acknowledged are allowed, since
    // the kill can fall between storing and answering.
    for (const std::string& id : acknowledged) {
        missing += stored.count(id) == 0;
    }
    EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged, " << stored.size()
                           << " stored";
    EXPECT_LE(stored.size(), static_cast<std::size_t>(sent.load()));
}

// A database that goes away: logs are answered 500 while it is down, never "true", and the host
// takes up its connections again once it is back.
TEST(HostDatabaseTest, LogsAre500WhileTheDatabaseIsDownAndStoredOnceItIsBack) {
    OwnPostgresServer server;
    if (server.url().empty()) {
        GTEST_SKIP() << server.reason();
    }
    TempDir dir;
    writeFixtureContent(dir);
    HostProcess host({"--database", server.url(), "--content", (dir.path() / "content").string()});
    ASSERT_GT(host.port(), 0) << host.errorOutput();
    // Status and body are joined so that one comparison covers both, and "none" stands for a
    // request without an answer.
    const auto log = [&](const std::string& id) {
        auto result =
            host.get("/variant_system_v2/software_log_score.php?&score=1&routine_id=" + id);
        return result ? std::to_string(result->status) + " " + result->body : std::string("none");
    };
    const std::string list = "/variant_system_v2/software_report_list.php?&software_variant=violin";
    EXPECT_EQ(log("before"), "200 true");

    server.halt();
    EXPECT_EQ(log("down"), "500 Cannot store the log");
    auto answer = host.get(list);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 500);

    server.resume();
    // The first log after the return must succeed, with no retry and no restart of the host.
    EXPECT_EQ(log("after"), "200 true");
    answer = host.get(list);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    host.stop();
    // "down" must be absent: a log answered with 500 is not kept back and stored later.
    EXPECT_EQ(postgresRows(server.url(), "SELECT routine_id FROM score_log ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"before"}, {"after"}}));
}
