#pragma once

#include "HostProcess.h"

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

// Starts a host on fixture content and a fresh data folder; extra arguments per test.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { writeFixtureContent(_dir); }

    HostProcess& start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments = {"--data", data(), "--content",
                                              (_dir.path() / "content").string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        _host = std::make_unique<HostProcess>(arguments);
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

    std::string data() const { return (_dir.path() / "data").string(); }

    TempDir _dir;
    std::unique_ptr<HostProcess> _host;
};
