/*
 * Runs two host processes on one PostgreSQL database and checks that either one answers from what
 * the other stored. Logs are sent to the hosts in turn, then the list, the report, its images and
 * the update are requested from both and compared. The hosts share the clock setting and the
 * configuration, so differences can't come from there. The order matters at the end: the update
 * counts as handed out after the first request.
 */
#include "HostFixture.h"

#include <set>

namespace {

constexpr const char* LIST = "/variant_system_v2/software_report_list.php?&software_variant=violin";
constexpr const char* REPORT = "/variant_system_v2/software_report_generator.php?start_date="
                               "2026-12-21&software_variant=violin";
constexpr const char* UPDATE = "/variant_system_v2/software_update.php?software_variant=violin"
                               "&software_version=1.0.0";

// The id goes into the URL unencoded, so it must consist of characters that need no escaping.
std::string practice(const std::string& id, int seconds) {
    return "/variant_system_v2/software_log_routine.php?software_variant=violin"
           "&routine_description=Tune%20" +
           id + "&routine_id=" + id +
           "&routine_category=Tunes&routine_time=" + std::to_string(seconds);
}

std::string score(const std::string& id, int value) {
    return "/variant_system_v2/software_log_score.php?&software_variant=violin&routine_id=" + id +
           "&score=" + std::to_string(value);
}

// The body of a GET through one host that must answer 200.
std::string bodyOf(HostProcess& host, const std::string& pathAndQuery) {
    auto result = host.get(pathAndQuery);
    if (!result) {
        ADD_FAILURE() << "no answer to " << pathAndQuery;
        return {};
    }
    EXPECT_EQ(result->status, 200) << pathAndQuery;
    return result->body;
}

} // namespace

// Two hosts on one PostgreSQL database, as behind a load balancer.
class HostGroupTest : public HostTest {};

TEST_P(HostGroupTest, EitherHostAnswersWhatTheOtherStored) {
    nlohmann::json config = minimalConfig();
    // Both requests for the update come from the same machine, so with this flag the second one
    // must come back empty, whichever host gets it.
    config["update_once_per_address"] = true;
    _dir.write("once.json", config.dump());
    // The fixed Wednesday puts the logs into the week of 21 December, the one REPORT asks for.
    const std::vector<std::string> extra = {"--fixed-time", "2026-12-23T12:00:00Z", "--config",
                                            (_dir.path() / "once.json").string()};
    HostProcess one(hostArguments(extra));
    HostProcess two(hostArguments(extra));
    ASSERT_GT(one.port(), 0) << one.errorOutput();
    ASSERT_GT(two.port(), 0) << two.errorOutput();

    for (int i = 0; i < 6; ++i) {
        // i % 2 picks the host and i % 3 the routine, so each routine is logged through both: r0
        // by one at i = 0 and by two at i = 3.
        HostProcess& host = i % 2 == 0 ? one : two;
        EXPECT_EQ(bodyOf(host, practice("r" + std::to_string(i % 3), 20 + i)), "true");
        EXPECT_EQ(bodyOf(host, score("r" + std::to_string(i % 3), 60 + i)), "true");
    }
    EXPECT_EQ(rows("SELECT count(*) FROM practice_log")[0][0], "6");

    const std::string list = bodyOf(one, LIST);
    EXPECT_NE(list.find("Week of 21 Dec 2026"), std::string::npos) << list;
    EXPECT_EQ(bodyOf(two, LIST), list);

    // A report made by one host: its images come through either; the other host's report of
    // the same week says the same under image names of its own.
    const auto report = lines(bodyOf(one, REPORT));
    const auto again = lines(bodyOf(two, REPORT));
    ASSERT_EQ(report.size(), 9u);
    ASSERT_EQ(again.size(), 9u);
    for (std::size_t line : {0u, 1u, 2u, 3u, 4u, 5u, 8u}) {
        EXPECT_EQ(again[line], report[line]) << line;
    }
    // The six times run from 20 to 25 seconds and add up to 135, so the total includes the logs of
    // both hosts.
    EXPECT_EQ(report[0], "2 min 15 s");
    for (std::size_t line : {6u, 7u}) {
        const std::string image = bodyOf(one, "/variant_images/" + report[line]);
        EXPECT_GT(pngSize(image).first, 0) << report[line];
        EXPECT_EQ(bodyOf(two, "/variant_images/" + report[line]), image) << report[line];
        EXPECT_EQ(bodyOf(one, "/variant_images/" + again[line]),
                  bodyOf(two, "/variant_images/" + again[line]))
            << again[line];
    }

    // An update handed out by one host is not handed out again by the other.
    EXPECT_NE(bodyOf(one, UPDATE).find("<lesson id=\"u1\""), std::string::npos);
    // bodyOf() still demands status 200 here: no update is an empty answer, not an error.
    EXPECT_EQ(bodyOf(two, UPDATE), "");
}

// A derived fixture is a suite of its own in GoogleTest, so the instantiation for HostTest does
// not cover it.
INSTANTIATE_TEST_SUITE_P(Backends, HostGroupTest, ::testing::Values(Backend::PostgreSQL),
                         backendName);
