/*
 * Tests the host's building blocks by direct calls, with no process, network or database:
 * versions, text cleaning, logged numbers, the calendar, the week summary, durations,
 * configuration, the command line and the routine chart. Most cases are tables of inputs with
 * exact results, and for refused input the error text is compared in full. Calendar results depend
 * on the time zone, so a global environment sets it to UTC before the first test runs.
 */
#include "Calendar.h"
#include "ChartRenderer.h"
#include "HostOptions.h"
#include "HostTunables.h"
#include "TextUtil.h"
#include "VariantConfig.h"
#include "WeekSummary.h"

#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>

using namespace velmora::host;

namespace {

// Calendar arithmetic in these tests is in UTC.
class UtcEnvironment : public ::testing::Environment {
public:
    // tzset() makes the C library take over the changed TZ, so it has to follow setenv().
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};
// The variable exists so that the registration runs during static initialization, before the tests
// start. GoogleTest owns the environment and deletes it, so it must not be deleted here.
const auto* const utc = ::testing::AddGlobalTestEnvironment(new UtcEnvironment);

// The result is dereferenced unchecked, so pass only texts that parseTimestamp() accepts.
UnixTime at(const char* text) {
    return *parseTimestamp(text);
}

} // namespace

TEST(HostVersion, ComparesLeadingNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers, so 1.10.0 is above 1.9.0. Missing parts count as zero (1.1 equals
    // 1.1.0), and a trailing part that is no number is ignored (1.1.0.m equals 1.1.0).
    const Case cases[] = {{"1.0.0.m", "1.1.0", -1}, {"1.1.0.m", "1.1.0", 0}, {"1.1", "1.1.0", 0},
                          {"1.10.0", "1.9.0", 1},   {"2", "1.99.99", 1},     {"0.9.m", "1", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(compareVersions(*parseVersion(c.a), *parseVersion(c.b)), c.order)
            << c.a << " vs " << c.b;
    }
    EXPECT_FALSE(parseVersion(""));
    EXPECT_FALSE(parseVersion("m.1"));
    EXPECT_FALSE(parseVersion("-1.0"));
}

TEST(HostText, CleansTextForLineAnswers) {
    EXPECT_EQ(validUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    // The literal is split because b is a hex digit: written together, \xFFb would be read as a
    // single escape.
    EXPECT_EQ(validUtf8("a\xFF"
                        "b"),
              "a\xEF\xBF\xBD"
              "b");
    // A lead byte without its continuation gives one replacement character. In the two cases below
    // each byte of the bad sequence gets its own: two for the overlong form, three for the
    // surrogate.
    EXPECT_EQ(validUtf8("\xC3"), "\xEF\xBF\xBD");
    EXPECT_EQ(validUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");                 // overlong "/"
    EXPECT_EQ(validUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"); // surrogate
    // Each control character becomes one space and runs are not merged, so "\r\t" leaves two.
    EXPECT_EQ(oneLine("a\nb\r\tc"), "a b  c");
    EXPECT_EQ(escapeForLog("/x?a=\n\x1B"), "/x?a=\\x0A\\x1B");
}

TEST(HostText, ReadsLoggedNumbersStrictly) {
    EXPECT_EQ(loggedSeconds("31"), 31);
    EXPECT_EQ(loggedSeconds("12.5"), 12.5);
    // Text that is not wholly a number in range counts as 0 seconds. The limit is one day of 86400
    // seconds, so 86401 is already out.
    for (const char* bad : {"", "abc", "10s", "-4", "1e300", "nan", "inf", "86401"}) {
        EXPECT_EQ(loggedSeconds(bad), 0) << bad;
    }
    EXPECT_EQ(loggedScore("100"), 100);
    EXPECT_EQ(loggedScore("0"), 0);
    // Scores are whole numbers from 0 to 100. Fractions are refused here, although loggedSeconds()
    // takes 12.5.
    for (const char* bad : {"", "101", "-1", "85%", "8.5"}) {
        EXPECT_FALSE(loggedScore(bad)) << bad;
    }
}

TEST(HostCalendar, WeeksStartOnMonday) {
    // 23 December 2026 is a Wednesday and goes back to Monday the 21st. The cases below take the
    // edges: Monday midnight stays where it is, the last second of Sunday the 20th belongs to the
    // 14th, and 2 January goes back into the old year.
    EXPECT_EQ(isoDate(weekStart(at("2026-12-23T12:00:00Z"))), "2026-12-21");
    EXPECT_EQ(isoDate(weekStart(at("2026-12-21T00:00:00Z"))), "2026-12-21");
    EXPECT_EQ(isoDate(weekStart(at("2026-12-20T23:59:59Z"))), "2026-12-14");
    EXPECT_EQ(isoDate(weekStart(at("2027-01-02T08:00:00Z"))), "2026-12-28");
    EXPECT_EQ(isoDate(addDays(at("2026-12-28T00:00:00Z"), 7)), "2027-01-04");
    EXPECT_EQ(readableDate(at("2026-12-07T00:00:00Z")), "7 Dec 2026");
    EXPECT_FALSE(parseIsoDate("2026-02-29"));
    EXPECT_TRUE(parseIsoDate("2028-02-29"));
}

TEST(HostWeek, SummarizesPlaysTimeAndScores) {
    const UnixTime monday = at("2026-12-14T00:00:00Z");
    // The rows are out of order on purpose of the case: routine a comes after b and changes its
    // name. The row with id "0" adds its 20 seconds but neither a play nor a routine. The last row
    // falls on the next Monday at midnight, which is outside the week, as its end is exclusive.
    const std::vector<PracticeRow> practice = {
        {at("2026-12-14T09:00:00Z"), "b", "Bee", "30", ""},
        {at("2026-12-14T09:01:00Z"), "a", "Ay", "30", ""},
        {at("2026-12-20T23:59:59Z"), "a", "Ay (new name)", "60", ""},
        {at("2026-12-15T10:00:00Z"), "0", "Session", "20", "Metronome"},
        {at("2026-12-21T00:00:00Z"), "a", "Ay", "999", ""}, // the next week
    };
    const std::vector<ScoreRow> scores = {{at("2026-12-16T10:00:00Z"), "c", "40"}};
    const WeekSummary week = summarizeWeek(monday, practice, scores);
    // 30 + 30 + 60 + 20 seconds; the 999 of the following week is left out.
    EXPECT_EQ(week.totalSeconds, 140);
    EXPECT_EQ(week.secondsPerDay[0], 60);
    EXPECT_EQ(week.secondsPerDay[1], 20);
    EXPECT_EQ(week.secondsPerDay[6], 60);
    // The 14th, 15th and 20th have practice and the 16th has only a score, so a day with just a
    // timing test is active too.
    EXPECT_EQ(week.activeDays, 4);
    EXPECT_EQ(week.plays, 3);
    ASSERT_EQ(week.routines.size(), 3u);
    // Routine a leads with two plays and carries the name from its latest row. Routine c is known
    // only from a score, so it has no plays and a name made from its id.
    EXPECT_EQ(week.routines[0].name, "Ay (new name)");
    EXPECT_EQ(week.routines[1].name, "Bee");
    EXPECT_EQ(week.routines[2].name, "Routine c");
    EXPECT_EQ(week.routines[2].plays, 0);
    const auto text = reportText(week, "p2.png", "p3.png");
    // The summary holds three routines, but c was not played and gets no line of its own; it
    // appears only in the sentence on timing tests.
    EXPECT_EQ(text, "2 min 20 s\nModerate (4 of 7 days)\n3\n2\nAy (new name) (2 plays)\n"
                    "Bee (1 play)\np2.png\np3.png\nTiming tests: 1, average 40%, best 40% "
                    "(Routine c).");
}

TEST(HostWeek, WritesDurations) {
    EXPECT_EQ(durationText(0), "0 s");
    // Rounding to whole seconds comes before the split into units; the other way round, 59.6 would
    // read "60 s".
    EXPECT_EQ(durationText(59.6), "1 min 00 s");
    // 3725 s is 1 h 2 min 5 s: from an hour up the seconds are dropped and the minutes take two
    // digits.
    EXPECT_EQ(durationText(3725), "1 h 02 min");
}

TEST(HostConfig, RefusesConfigurationsTheAppCouldNotRead) {
    const std::string general = R"("general": {"software_fingers": "true", "default_voice": "bowed",
        "minimum_tuning_length": "4", "tuning_panel_support": "true", "easy_on": "true",
        "global_tab_octave_change": "0"})";
    const std::string tunings =
        R"("tunings": [{"tuning_id": "s", "tuning_name": "Standard", "tuning": "G3-D4-A4-E5"}])";
    const std::string session = R"("session": {"rate_state": "true", "tutorial_state": "true",
        "email_state": "false", "apple_id": "1", "package_id": "p"})";
    struct Case {
        std::string text;
        const char* error;
    };
    // Each text spoils one thing, so the message can be tied to it. A missing variant gives the
    // same message as one with a path in it, and a boolean is refused where the text "true" is
    // expected.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {"{" + general + "," + tunings + "," + session + "}", "variant must be a plain name"},
        {R"({"variant": "../x", )" + general + "," + tunings + "," + session + "}",
         "variant must be a plain name"},
        {R"({"variant": "violin", )" + tunings + "," + session + "}", "general must be an object"},
        {R"({"variant": "violin", "tunings": [], )" + general + "," + session + "}",
         "tunings must be a non-empty list, the standard tuning first"},
        {R"({"variant": "violin", )" + general + "," + tunings +
             R"(, "session": {"rate_state": true}})",
         "session.rate_state must be a text"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(VariantConfig::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    const auto good = VariantConfig::parse(
        R"({"variant": "violin", )" + general + "," + tunings + "," + session + "}", error);
    ASSERT_TRUE(good) << error;
    // The first line is 32 characters with its line feed. The configuration has no status section,
    // so these are the defaults: alive, with no new address.
    EXPECT_EQ(good->generalAnswer().substr(0, 32), "{\"isalive\":\"true\",\"new_url\":\"\"}\n");
}

TEST(HostCommandLine, HelpAndVersionNeedNothingElse) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        const char* argv[] = {"velmora-host", flag};
        std::string error;
        // The flag stands alone, so the checks for --port and --data must not apply to it.
        const auto options = parseHostOptions(2, argv, error);
        ASSERT_TRUE(options) << flag << ": " << error;
        EXPECT_EQ(options->help, std::string(flag) != "--version") << flag;
        EXPECT_EQ(options->version, std::string(flag) == "--version") << flag;
    }
    EXPECT_EQ(hostVersion().rfind("velmora-host ", 0), 0u);
    EXPECT_NE(hostUsage().find("--version"), std::string::npos);
}

TEST(HostCommandLine, NeedsPortAndDataAndKnowsEveryOption) {
    struct Case {
        std::vector<const char*> arguments;
        const char* error;
    };
    // Port 0 is valid while workers and backlog start at 1. The range checks must also catch
    // "nan", which a floating-point parser may accept, and "8x", which begins with a valid number.
    const Case cases[] = {
        {{}, "--port is required"},
        {{"--port", "0"}, "--data or --database is required"},
        {{"--port", "0", "--database", "mysql://x/y"}, "--database needs a postgresql:// URL"},
        {{"--port", "0", "--data", "d", "--workers", "0"},
         "--workers needs a number from 1 to 65535"},
        {{"--port", "0", "--data", "d", "--backlog", "x"},
         "--backlog needs a number from 1 to 65535"},
        {{"--port", "0", "--data", "d", "--request-timeout", "0"},
         "--request-timeout needs seconds from 0.001 to 3600"},
        {{"--port", "0", "--data", "d", "--idle-timeout", "-1"},
         "--idle-timeout needs seconds from 0.001 to 3600"},
        {{"--port", "0", "--data", "d", "--write-timeout", "nan"},
         "--write-timeout needs seconds from 0.001 to 3600"},
        {{"--port", "65536", "--data", "d"}, "--port needs a number from 0 to 65535"},
        {{"--port", "8x", "--data", "d"}, "--port needs a number from 0 to 65535"},
        {{"--port", "0", "--data"}, "--data needs a value"},
        {{"--port", "0", "--data", "d", "--colour", "red"}, "unknown option --colour"},
        {{"--port", "0", "--data", "d", "--fixed-time", "yesterday"},
         "--fixed-time needs YYYY-MM-DDTHH:MM:SSZ or Unix seconds"},
    };
    for (const Case& c : cases) {
        // The first element is the program name, as in main(), and is not read as an option.
        std::vector<const char*> argv = {"velmora-host"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string error;
        EXPECT_FALSE(parseHostOptions(static_cast<int>(argv.size()), argv.data(), error));
        EXPECT_EQ(error, c.error);
    }
    const char* argv[] = {"velmora-host", "--port",       "8080",      "--data",      "d",
                          "--bind",       "0.0.0.0",      "--content", "c",           "--config",
                          "f.json",       "--fixed-time", "60",        "--resources", "r"};
    std::string error;
    // 15 is the program name plus seven pairs of option and value; it has to change with the
    // array.
    const auto options = parseHostOptions(15, argv, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 8080);
    EXPECT_EQ(options->bind, "0.0.0.0");
    EXPECT_EQ(options->data, "d");
    EXPECT_EQ(options->content, "c");
    EXPECT_EQ(options->config, "f.json");
    EXPECT_EQ(options->resources, "r");
    EXPECT_EQ(options->fixedTime, 60);
    // Neither --workers nor --request-timeout was given, so these two are the defaults.
    EXPECT_EQ(options->workers, 64u);
    EXPECT_EQ(options->requestTimeout, std::chrono::seconds(5));

    const char* group[] = {"velmora-host",
                           "--port",
                           "0",
                           "--database",
                           "postgresql://h/velmora",
                           "--workers",
                           "8",
                           "--backlog",
                           "99",
                           "--request-timeout",
                           "1.5",
                           "--idle-timeout",
                           "0.25",
                           "--write-timeout",
                           "7"};
    // --database stands in for --data here, and fractions of a second are kept: 1.5 becomes 1500
    // ms and 0.25 becomes 250 ms.
    const auto grouped = parseHostOptions(15, group, error);
    ASSERT_TRUE(grouped) << error;
    EXPECT_EQ(grouped->database, "postgresql://h/velmora");
    EXPECT_EQ(grouped->workers, 8u);
    EXPECT_EQ(grouped->backlog, 99);
    EXPECT_EQ(grouped->requestTimeout, std::chrono::milliseconds(1500));
    EXPECT_EQ(grouped->idleTimeout, std::chrono::milliseconds(250));
    EXPECT_EQ(grouped->writeTimeout, std::chrono::seconds(7));
}

// The routine chart gives each routine name the bars' width: a long name is not cut after a
// third of the half.
TEST(HostCharts, RoutineNamesRunOverTheirBars) {
    WeekSummary week;
    week.start = 1766361600; // Monday 22 Dec 2025
    week.plays = 3;
    week.routines.push_back({"r1", "Open Strings in Quarter Notes, Slowly", 3, {}});
    const auto png = renderRoutineChart(week);
    ASSERT_TRUE(png);
    // Reader refers to the PNG bytes without copying them, so png has to outlive the decoding.
    struct Reader {
        const std::string& data;
        std::size_t at = 0;
    } reader{*png};
    // Cairo takes a plain C callback. A lambda without captures converts to one, and its state
    // travels through the closure pointer.
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // Asking for more than is left is an error, so a truncated PNG ends in a failed
            // surface and not in a read past the data.
            if (r->at + length > r->data.size())
                return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, r->data.data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    // Cairo reports a failure through the status of the surface it returns, not through a null
    // pointer.
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), kRoutineChartWidth);
    EXPECT_EQ(cairo_image_surface_get_height(image), kRoutineChartHeight);
    // Dark ink in the first row's band, right of where a narrow name column would end.
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Rows are stride bytes apart, which may be more than the width times four, so the row offset
    // is added in bytes and x only after the cast to pixels.
    const int stride = cairo_image_surface_get_stride(image);
    int ink = 0;
    for (int y = 96; y < 112; ++y) {
        for (int x = 630; x < 700; ++x) {
            const auto* pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
            const unsigned r = (*pixel >> 16) & 0xFF, g = (*pixel >> 8) & 0xFF, b = *pixel & 0xFF;
            // A pixel counts as dark when its red, green and blue are all below 128; the
            // comparison adds 1 or 0.
            ink += r < 0x80 && g < 0x80 && b < 0x80;
        }
    }
    // The pixel data belongs to the surface, so the counting has to be finished before this.
    cairo_surface_destroy(image);
    // The band has 16 x 70 = 1120 pixels, and a few stray dark ones are not enough to pass.
    EXPECT_GT(ink, 20);
}
