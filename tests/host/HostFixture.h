#pragma once

#include "HostProcess.h"
#include "TestPostgres.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A small content folder: packs "sample" and "scales", an update set for violin at 1.1.0.
inline void writeFixtureContent(const TempDir& dir) {
    dir.write("content/packs/sample/content.xml",
              "<?xml version=\"1.0\"?>\n<content><lesson id=\"l1\" name=\"Open strings\">"
              "<routine id=\"r1\" name=\"Open A\" file=\"routines/open_a.xml\" bpm=\"60\"/>"
              "</lesson></content>\n");
    dir.write("content/packs/sample/routines/open_a.xml", "<score-partwise/>\n");
    dir.write("content/packs/sample/routines/deeper/two.xml", "<score-partwise>2</score-partwise>");
    dir.write("content/packs/scales/content_2.xml", "<content/>");
    dir.write("content/secret.txt", "outside the packs");
    dir.write("content/updates/violin/version.txt", "1.1.0\n");
    dir.write("content/updates/violin/lessons.xml",
              "<lesson id=\"u1\" name=\"Jigs\"><routine id=\"u1r1\" name=\"Jig\" "
              "file=\"routines/jig.xml\"/></lesson>\n"
              "<lesson id=\"u2\" name=\"Waltzes\"><routine id=\"u2r1\" name=\"Waltz\" "
              "file=\"routines/waltz.xml\"/></lesson>\n");
    dir.write("content/updates/violin/files/routines/jig.xml",
              "<score-partwise>jig</score-partwise>");
    dir.write("content/updates/violin/files/routines/waltz.xml",
              "<score-partwise>waltz</score-partwise>");
}

// A complete variant configuration for tests that pass their own --config.
inline nlohmann::json minimalConfig() {
    return nlohmann::json::parse(R"({
        "variant": "violin",
        "status": {"isalive": "true", "new_url": ""},
        "general": {"software_fingers": "true", "default_voice": "bowed",
                    "minimum_tuning_length": "4", "tuning_panel_support": "true",
                    "easy_on": "true", "global_tab_octave_change": "0"},
        "tunings": [{"tuning_id": "standard", "tuning_name": "Standard", "tuning": "G3-D4-A4-E5"}],
        "session": {"rate_state": "false", "tutorial_state": "false", "email_state": "true",
                    "apple_id": "1", "package_id": "p"}
    })");
}

// The database a host runs on.
enum class Backend { SQLite, PostgreSQL };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// Starts a host on fixture content and a fresh database of the backend the test runs on (a
// PostgreSQL case is skipped when no server could be started); extra arguments per test.
class HostTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        writeFixtureContent(_dir);
        if (GetParam() == Backend::PostgreSQL) {
            _database = std::make_unique<TestDatabase>();
            if (_database->url().empty()) {
                GTEST_SKIP() << _database->reason();
            }
        }
    }

    // The arguments every host of the test gets: data folder, content, database.
    std::vector<std::string> hostArguments(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> arguments = {"--data", data(), "--content",
                                              (_dir.path() / "content").string()};
        if (_database) {
            arguments.insert(arguments.end(), {"--database", _database->url()});
        }
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    HostProcess& start(const std::vector<std::string>& extra = {}) {
        _host = std::make_unique<HostProcess>(hostArguments(extra));
        EXPECT_GT(_host->port(), 0) << _host->errorOutput();
        return *_host;
    }

    // The body of a GET that must answer 200.
    std::string body(const std::string& pathAndQuery) {
        auto result = _host->get(pathAndQuery);
        if (!result) {
            ADD_FAILURE() << "no answer to " << pathAndQuery;
            return {};
        }
        EXPECT_EQ(result->status, 200) << pathAndQuery;
        return result->body;
    }

    // The status of a GET, or -1 without an answer.
    int status(const std::string& pathAndQuery) {
        auto result = _host->get(pathAndQuery);
        return result ? result->status : -1;
    }

    // Rows of a query on the host's database, each a list of column texts ("NULL" for none).
    std::vector<std::vector<std::string>> rows(const std::string& sql) const {
        return _database ? postgresRows(_database->url(), sql)
                         : sqliteRows(data() + "/velmora-host.sqlite", sql);
    }

    std::string data() const { return (_dir.path() / "data").string(); }

    TempDir _dir;
    std::unique_ptr<TestDatabase> _database;
    std::unique_ptr<HostProcess> _host;
};

// The cases of a fixture on both backends.
#define ON_BOTH_BACKENDS(fixture)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Backends, fixture,                                                    \
                             ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName)
