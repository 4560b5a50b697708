/*
 * Sends practice, score, rating and email logs to a running host over HTTP and then reads the
 * database tables directly to see what was stored. Values go out percent-encoded and must come
 * back decoded, while the raw query is kept next to them. Where rows are checked, the host is
 * stopped first, so the tables are read at rest. The cases also cover malformed queries, the rule
 * for email addresses and many clients writing at once.
 */
#include "HostFixture.h"

#include <atomic>
#include <thread>

TEST_P(HostTest, PracticeLogValuesAreStoredVerbatim) {
    // The fixed time makes received_at predictable: this instant is 1798027200 in Unix seconds,
    // the value expected below.
    start({"--fixed-time", "2026-12-23T12:00:00Z"});
    // Quotes, "&", "<", non-ASCII (UTF-8) and SQL text in the values, percent-encoded.
    const std::string query =
        "software_variant=violin"
        "&routine_description=%22Ode%22%20%26%20%3CJoy%3E%20%C3%A9t%C3%A9%20%E2%99%AA"
        "&routine_id=r%27%3B%20DROP%20TABLE%20practice_log%3B--"
        "&routine_category=Folk%20%26%20%27Tunes%27"
        "&routine_time=31";
    EXPECT_EQ(body("/variant_system_v2/software_log_routine.php?" + query), "true");
    // Read back over HTTP: the week's report names the routine as it was sent.
    const auto report = lines(body("/variant_system_v2/software_report_generator.php?"
                                   "start_date=2026-12-21&software_variant=violin"));
    // The report has nine lines even with a single routine, so the first routine is found at index
    // 4.
    ASSERT_EQ(report.size(), 9u);
    EXPECT_EQ(report[4], "\"Ode\" & <Joy> \xC3\xA9t\xC3\xA9 \xE2\x99\xAA (1 play)");
    _host->stop();

    const auto stored = rows("SELECT received_at, query, software_variant, routine_id, "
                             "routine_description, routine_category, routine_time, "
                             "routine_level, routine_type FROM practice_log");
    ASSERT_EQ(stored.size(), 1u);
    // The second column is the query exactly as sent, still encoded; the columns after it are
    // decoded. The quote and the SQL in routine_id must arrive as plain text. Parameters that were
    // not sent are stored as NULL, not as empty texts.
    const std::vector<std::string> expected = {"1798027200",
                                               query,
                                               "violin",
                                               "r'; DROP TABLE practice_log;--",
                                               "\"Ode\" & <Joy> \xC3\xA9t\xC3\xA9 \xE2\x99\xAA",
                                               "Folk & 'Tunes'",
                                               "31",
                                               "NULL",
                                               "NULL"};
    EXPECT_EQ(stored[0], expected);
}

TEST_P(HostTest, EveryLogIsStoredWithItsOwnValues) {
    start({"--fixed-time", "1798027200"});
    struct Case {
        const char* request;
        const char* answer;
        const char* select;
        std::vector<std::string> expected;
    };
    // The parameters come in varying order, some behind a leading "&", so they must be found by
    // name. The email is refused with "false" but still stored, with accepted 0.
    const Case cases[] = {
        {"/variant_system_v2/software_log_routine.php?&routine_id=0&routine_description=Warm%20up"
         "&routine_level=Metronome&routine_type=Bowing%20%3C%3E&routine_time=20"
         "&software_variant=violin",
         "true",
         "SELECT routine_id, routine_description, routine_level, routine_type, routine_time, "
         "routine_category FROM practice_log",
         {"0", "Warm up", "Metronome", "Bowing <>", "20", "NULL"}},
        {"/variant_system_v2/software_log_score.php?&score=85&software_variant=violin"
         "&routine_id=r%C3%BC",
         "true",
         "SELECT score, software_variant, routine_id FROM score_log",
         {"85", "violin", "r\xC3\xBC"}},
        {"/variant_system_v2/software_log_rate.php?type=bad&software_variant=violin",
         "true",
         "SELECT type, software_variant FROM rating_log",
         {"bad", "violin"}},
        {"/variant_system_v2/software_email_collect.php?email=l%C3%A9a%22%3C%40x",
         "false",
         "SELECT email, accepted FROM email_signup",
         {"l\xC3\xA9"
          "a\"<@x",
          "0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(body(c.request), c.answer) << c.request;
    }
    _host->stop();
    for (const Case& c : cases) {
        const auto stored = rows(c.select);
        // Each request goes to a table of its own, so one row means that it was stored once and
        // there only.
        ASSERT_EQ(stored.size(), 1u) << c.select;
        EXPECT_EQ(stored[0], c.expected) << c.select;
    }
}

TEST_P(HostTest, MalformedQueryValuesAreStoredAndNeverBreakTheHost) {
    start();
    const std::string longValue(6000, 'x');
    // In order: broken escapes, bytes that are not UTF-8, a repeated name, empty names, a very
    // long value, and a negative time with a zero byte. Each must still be answered "true" and
    // leave a row.
    const std::vector<std::string> queries = {
        "routine_id=%zz&routine_time=%",    "routine_id=%C3%28%FF",
        "routine_id=a&routine_id=b",        "=&&&=x",
        "routine_description=" + longValue, "routine_time=-5&routine_id=%00"};
    for (const std::string& query : queries) {
        EXPECT_EQ(body("/variant_system_v2/software_log_routine.php?" + query), "true") << query;
    }
    EXPECT_EQ(body("/variant_system_v2/isalive.php"), "true");
    _host->stop();
    // Ordering by id gives the rows in the order the queries were sent, so the indexes below match
    // the list.
    const auto stored = rows("SELECT routine_id FROM practice_log ORDER BY id");
    ASSERT_EQ(stored.size(), 6u);
    // An escape that can't be decoded stays as written, and of a repeated parameter the first
    // value counts. Query 4 has no routine_id, which rows() shows as "NULL".
    EXPECT_EQ(stored[0][0], "%zz");
    EXPECT_EQ(stored[1][0], "\xC3(\xFF");
    EXPECT_EQ(stored[2][0], "a");
    EXPECT_EQ(stored[4][0], "NULL");
}

TEST_P(HostTest, EmailSignupAcceptsNameAtDomainDotTldOnly) {
    start();
    struct Case {
        const char* email;
        const char* answer;
    };
    // %40 is "@" and %2B is "+". Refused are a missing name or domain part, a last part of one
    // letter, a space, an underscore in the domain, a second "@", two dots in a row and a trailing
    // line feed.
    const Case cases[] = {
        {"anna%40example.com", "true"},
        {"anna.b%2Bviolin%40mail.example.org", "true"},
        {"a%40b.co", "true"},
        {"", "false"},
        {"anna", "false"},
        {"anna%40example", "false"},
        {"%40example.com", "false"},
        {"anna%40.com", "false"},
        {"anna%40example.c", "false"},
        {"an%20na%40example.com", "false"},
        {"anna%40exam_ple.com", "false"},
        {"anna%40example.com%0A", "false"},
        {"anna%40%40example.com", "false"},
        {"anna%40example..com", "false"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            body(std::string("/variant_system_v2/software_email_collect.php?email=") + c.email),
            c.answer)
            << c.email;
    }
    // Without the parameter the answer is also "false" with status 200, as for an empty address.
    EXPECT_EQ(body("/variant_system_v2/software_email_collect.php?"), "false");
}

TEST_P(HostTest, LogsSentAtOnceFromManyClientsAreAllStored) {
    start();
    constexpr int CLIENTS = 8;
    constexpr int LOGS = 40;
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int c = 0; c < CLIENTS; ++c) {
        // c is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the threads are joined before those variables go away.
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", _host->port());
            // Each client keeps its connection open for its 40 requests, so eight connections are
            // busy side by side.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int i = 0; i < LOGS; ++i) {
                const std::string id = std::to_string(c) + "-" + std::to_string(i);
                auto result = client.Get(
                    ("/variant_system_v2/software_log_score.php?&score=50&routine_id=" + id)
                        .c_str());
                // A missing or wrong answer is only left uncounted here; the total is checked once
                // after the threads are joined.
                if (result && result->status == 200 && result->body == "true") {
                    ++answered;
                }
            }
            client.stop();
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(answered, CLIENTS * LOGS);
    _host->stop();
    // Ids such as "3-17" are unique to client and log. 8 x 40 = 320 rows with as many different
    // ids means that none was lost and none stored twice.
    const auto counted = rows("SELECT count(*), count(DISTINCT routine_id) FROM score_log");
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0], (std::vector<std::string>{"320", "320"}));
}
