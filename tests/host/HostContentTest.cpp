/*
 * Checks what the host serves out of its content folder: pack archives, the update lessons and the
 * update archive. The tests prepare or change files in _dir, ask over HTTP, and unpack archives
 * with zipEntries() to compare names and contents. Order matters in two ways: special files and
 * configurations are put in place before start(), and a pack download resets what the host
 * remembers about offered updates.
 */
#include "HostFixture.h"

#include <filesystem>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// The pack name goes between PACK and PACK_TAIL, while UPDATE takes the version at its end. All
// are joined without escaping, so names must already be percent-encoded where needed.
constexpr const char* PACK = "/variant_system_v2/software_download_content.zip?content_pack=";
constexpr const char* PACK_TAIL = "&software_version=1.0.0.m&software_variant=violin"
                                  "&software_platform=Linux";
constexpr const char* UPDATE = "/variant_system_v2/software_update.php?software_variant=violin"
                               "&software_version=";

} // namespace

TEST_P(HostTest, PackArchiveHoldsThePackFilesRelativeToItsFolder) {
    start();
    auto result = _host->get(std::string(PACK) + "sample" + PACK_TAIL);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/zip");
    const auto entries = zipEntries(result->body);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_NE(entries.at("content.xml").find("<lesson id=\"l1\""), std::string::npos);
    EXPECT_EQ(entries.at("routines/open_a.xml"), "<score-partwise/>\n");
    EXPECT_EQ(entries.at("routines/deeper/two.xml"), "<score-partwise>2</score-partwise>");

    const auto scales = zipEntries(body(std::string(PACK) + "scales" + PACK_TAIL));
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales.count("content_2.xml"), 1u);
}

TEST_P(HostTest, PackArchiveFollowsChangedFiles) {
    start();
    // This answer is not checked. It makes the host deliver the archive once before the file
    // changes, so that an archive kept from then would show up below with the old text.
    body(std::string(PACK) + "sample" + PACK_TAIL);
    _dir.write("content/packs/sample/routines/open_a.xml",
               "<score-partwise>changed</score-partwise>");
    const auto entries = zipEntries(body(std::string(PACK) + "sample" + PACK_TAIL));
    EXPECT_EQ(entries.at("routines/open_a.xml"), "<score-partwise>changed</score-partwise>");
}

TEST_P(HostTest, PackNamesOutsideThePacksAreRefused) {
    // The link lies among the packs but leads out of them, to the content folder above.
    std::filesystem::create_directory_symlink(_dir.path() / "content",
                                              _dir.path() / "content/packs/linked");
    start();
    // "../packs/sample" leads back to an existing pack and is still refused, so it is not enough
    // that a path ends in the right place. The encoded forms cover the slash, the dot, a zero byte
    // and a trailing space, and "Sample" differs from a real pack only in case.
    for (const char* name :
         {"", "..", "../packs/sample", "sample/..", "sample%2F..", "%2e%2e", "..%2Fsecret.txt",
          "%2Fetc", "nosuch", "Sample", "sample%00", "linked", "sample%20"}) {
        EXPECT_EQ(status(std::string(PACK) + name + PACK_TAIL), 404) << name;
    }
    EXPECT_EQ(status("/variant_system_v2/software_download_content.zip"), 404);
}

TEST_P(HostTest, UpdateCheckOffersTheLessonsToOlderVersionsOnly) {
    start();
    struct Case {
        const char* version;
        bool offered;
    };
    // The line runs between 1.0.9.m and 1.1.0.m, and "1.1" counts as being on the far side of it.
    // A version that is empty or does not begin with a number gets no offer.
    const Case cases[] = {{"1.0.0.m", true},  {"1.0.9.m", true}, {"0.9", true},
                          {"1.1.0.m", false}, {"1.1", false},    {"1.2.0.m", false},
                          {"2.0.0.m", false}, {"", false},       {"m.1.0", false}};
    for (const Case& c : cases) {
        // A pack download starts a fresh installation, which has no updates yet.
        body(std::string(PACK) + "sample" + PACK_TAIL);
        const std::string answer = body(std::string(UPDATE) + c.version);
        if (c.offered) {
            // Searching backwards from position 0 can only match at the very start, so nothing may
            // come before the first lesson.
            EXPECT_EQ(answer.rfind("<lesson id=\"u1\"", 0), 0u) << c.version;
            EXPECT_NE(answer.find("<lesson id=\"u2\""), std::string::npos) << c.version;
        } else {
            EXPECT_EQ(answer, "") << c.version;
        }
    }
    EXPECT_EQ(body("/variant_system_v2/software_update.php?software_variant=viola"
                   "&software_version=1.0.0.m"),
              "");
}

TEST_P(HostTest, UpdateIsOfferedOncePerInstallationWhenConfigured) {
    json config = minimalConfig();
    config["update_once_per_address"] = true;
    _dir.write("once.json", config.dump());
    start({"--config", (_dir.path() / "once.json").string()});
    EXPECT_NE(body(std::string(UPDATE) + "1.0.0.m"), "");
    // The app appends what it gets: a second answer would add the lessons twice.
    EXPECT_EQ(body(std::string(UPDATE) + "1.0.0.m"), "");
    // Downloading a pack counts as a new installation, so the next check gets the lessons again
    // although they were already given out.
    body(std::string(PACK) + "sample" + PACK_TAIL);
    EXPECT_NE(body(std::string(UPDATE) + "1.0.0.m"), "");
}

TEST_P(HostTest, UpdateIsOfferedOnEveryCheckByDefault) {
    start();
    // No pack download comes between the two checks, so the second offer cannot be due to a reset.
    EXPECT_NE(body(std::string(UPDATE) + "1.0.0.m"), "");
    EXPECT_NE(body(std::string(UPDATE) + "1.0.0.m"), "");
}

TEST_P(HostTest, MalformedUpdateLessonsAreNotOffered) {
    // The routine element is never closed, so the text is not well-formed XML. The expected answer
    // is empty, the same as when there is no update.
    _dir.write("content/updates/violin/lessons.xml", "<lesson id=\"u1\"><routine></lesson>");
    start();
    EXPECT_EQ(body(std::string(UPDATE) + "1.0.0.m"), "");
}

TEST_P(HostTest, UpdateArchiveHoldsTheUpdateFiles) {
    start();
    auto result = _host->get("/variant_repository/violin_update.zip");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const auto entries = zipEntries(result->body);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("routines/jig.xml"), "<score-partwise>jig</score-partwise>");
    EXPECT_EQ(entries.at("routines/waltz.xml"), "<score-partwise>waltz</score-partwise>");
    // Neither another variant, nor a path with an encoded slash, nor an extra ending may reach the
    // existing archive.
    for (const char* path :
         {"/variant_repository/viola_update.zip", "/variant_repository/..%2Fviolin_update.zip",
          "/variant_repository/violin_update.zip.bak"}) {
        EXPECT_EQ(status(path), 404) << path;
    }
}
