#include "HostFixture.h"

namespace {

constexpr const char* LIST = "/variant_system_v2/software_report_list.php?&software_variant=violin";
constexpr const char* REPORT = "/variant_system_v2/software_report_generator.php?start_date=";

std::string practice(const std::string& id, const std::string& name, int seconds,
                     const std::string& variant = "violin") {
    return "/variant_system_v2/software_log_routine.php?software_variant=" + variant +
           "&routine_description=" + name + "&routine_id=" + id +
           "&routine_category=Tunes&routine_time=" + std::to_string(seconds);
}

std::string metronome(const std::string& sessionName) {
    return "/variant_system_v2/software_log_routine.php?&routine_id=0&routine_description=" +
           sessionName +
           "&routine_level=Metronome&routine_type=Bowing&routine_time=20&software_variant=violin";
}

std::string score(const std::string& id, const std::string& value) {
    return "/variant_system_v2/software_log_score.php?&score=" + value +
           "&software_variant=violin&routine_id=" + id;
}

} // namespace

// Logs sent on several days: the host is restarted with each day as its clock.
class ReportsTest : public HostTest {
protected:
    void sendAt(const std::string& time, const std::vector<std::string>& requests) {
        start({"--fixed-time", time});
        for (const std::string& request : requests) {
            EXPECT_EQ(body(request), "true") << request;
        }
        _host->stop();
    }

    void seed() {
        // Sunday before the week of 14 Dec: counts for the week of 7 Dec only.
        sendAt("2026-12-13T23:59:59Z", {practice("r9", "Scales", 50)});
        sendAt("2026-12-14T10:00:00Z",
               {practice("r1", "Twinkle", 30), practice("r1", "Twinkle", 30),
                practice("r2", "Ode%20to%20Joy", 45), score("r1", "80"),
                practice("r5", "Elsewhere", 600, "viola")});
        sendAt("2026-12-16T18:30:00Z",
               {practice("r1", "Twinkle", 30), metronome("Warm%20up"), metronome("Warm%20up"),
                metronome("Warm%20up"), score("r1", "90"), score("r2", "70"),
                score("r2", "not%20a%20score")});
        sendAt("2026-12-23T12:00:00Z", {practice("r3", "Lightly%20Row", 40)});
    }
};

TEST_P(ReportsTest, NoPracticeGivesFalse) {
    start({"--fixed-time", "2026-12-23T12:00:00Z"});
    EXPECT_EQ(body(LIST), "false");
}

TEST_P(ReportsTest, ListHasSevenWeeksNewestFirstWithLabelsForActiveWeeks) {
    seed();
    start({"--fixed-time", "2026-12-23T12:00:00Z"});
    const std::vector<std::string> expected = {"2026-12-21", "Week of 21 Dec 2026",
                                               "2026-12-14", "Week of 14 Dec 2026",
                                               "2026-12-07", "Week of 7 Dec 2026",
                                               "2026-11-30", "",
                                               "2026-11-23", "",
                                               "2026-11-16", "",
                                               "2026-11-09", ""};
    const std::string answer = body(LIST);
    EXPECT_EQ(lines(answer + "\n"), expected) << answer;
    EXPECT_EQ(body("/variant_system_v2/software_report_list.php?&software_variant=cello"), "false");
}

TEST_P(ReportsTest, ReportSumsTheWeekAndServesBothCharts) {
    seed();
    start({"--fixed-time", "2026-12-23T12:00:00Z"});
    const auto report = lines(body(std::string(REPORT) + "2026-12-14&software_variant=violin"));
    ASSERT_EQ(report.size(), 9u);
    // 3 x 30 s + 45 s of routines and 3 x 20 s of metronome; the viola log is not counted.
    EXPECT_EQ(report[0], "3 min 15 s");
    EXPECT_EQ(report[1], "Low (2 of 7 days)");
    EXPECT_EQ(report[2], "4");
    EXPECT_EQ(report[3], "2");
    EXPECT_EQ(report[4], "Twinkle (3 plays)");
    EXPECT_EQ(report[5], "Ode to Joy (1 play)");
    EXPECT_EQ(report[8], "Timing tests: 3, average 80%, best 90% (Twinkle).");

    const std::pair<int, int> sizes[] = {{570, 495}, {900, 475}};
    for (int page = 0; page < 2; ++page) {
        auto result = _host->get("/variant_images/" + report[6 + page]);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << report[6 + page];
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(pngSize(result->body), sizes[page]) << report[6 + page];
    }
}

TEST_P(ReportsTest, WeekWithoutPracticeGivesAnEmptyReport) {
    start({"--fixed-time", "2026-12-23T12:00:00Z"});
    const auto report = lines(body(std::string(REPORT) + "2026-11-30&software_variant=violin"));
    ASSERT_EQ(report.size(), 9u);
    const std::vector<std::string> texts(report.begin(), report.begin() + 6);
    EXPECT_EQ(texts, (std::vector<std::string>{"0 s", "None (0 of 7 days)", "0", "0", "-", "-"}));
    EXPECT_EQ(report[8], "No timing tests this week.");
    EXPECT_EQ(pngSize(body("/variant_images/" + report[6])), (std::pair<int, int>{570, 495}));
    EXPECT_EQ(pngSize(body("/variant_images/" + report[7])), (std::pair<int, int>{900, 475}));
}

TEST_P(ReportsTest, RoutineNamesWithLineBreaksStayOnTheirLine) {
    sendAt("2026-12-21T09:00:00Z", {practice("r1", "Two%0Alines%0D%E2%99%AA", 30)});
    start({"--fixed-time", "2026-12-23T12:00:00Z"});
    const auto report = lines(body(std::string(REPORT) + "2026-12-21&software_variant=violin"));
    ASSERT_EQ(report.size(), 9u);
    EXPECT_EQ(report[4], "Two lines \xE2\x99\xAA (1 play)");
}

TEST_P(ReportsTest, BadStartDatesAreRefused) {
    start({"--fixed-time", "2026-12-23T12:00:00Z"});
    for (const char* date : {"", "2026-02-30", "2026-13-01", "21-12-2026", "2026-12-21x",
                             "..%2F..%2Fetc", "2026-12-2"}) {
        EXPECT_EQ(status(std::string(REPORT) + date + "&software_variant=violin"), 400) << date;
    }
}

TEST_P(ReportsTest, OnlyImagesTheHostMadeAreServed) {
    start({"--fixed-time", "2026-12-23T12:00:00Z"});
    const auto report = lines(body(std::string(REPORT) + "2026-12-21&software_variant=violin"));
    ASSERT_EQ(report.size(), 9u);
    std::string unknown = report[6];
    unknown[unknown.size() - 9] = unknown[unknown.size() - 9] == '0' ? '1' : '0';
    for (const std::string& name :
         {unknown, std::string("..%2Fvelmora-host.sqlite"), std::string("../velmora-host.sqlite"),
          std::string("velmora-host.sqlite"), std::string("x.png"), report[6] + "%00",
          "%2F" + report[6], std::string("")}) {
        EXPECT_EQ(status("/variant_images/" + name), 404) << name;
    }
    EXPECT_EQ(status("/variant_images/" + report[6]), 200);
}

ON_BOTH_BACKENDS(ReportsTest);
