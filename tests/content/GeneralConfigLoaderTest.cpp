#include "controller/GeneralConfigLoader.h"

#include "ConfigText.h"
#include "StartupFixture.h"
#include "util/Xor.h"

namespace velmora::testing {
namespace {

// The loader on its own, as the start-up panel drives it: when it is ready or offline, and
// what a host that does not answer costs.
class GeneralConfigLoaderTest : public StartupFixture {
protected:
    std::unique_ptr<GeneralConfigLoader> start() {
        auto loader = std::make_unique<GeneralConfigLoader>(
            [this] { readyAt.push_back(platform.clock.now()); },
            [this] { offlineAt.push_back(platform.clock.now()); });
        loader->start();
        return loader;
    }
    std::vector<std::int64_t> readyAt;
    std::vector<std::int64_t> offlineAt;
};

TEST_F(GeneralConfigLoaderTest, ASilentHostGivesWayToTheCacheAfterFiveSeconds) {
    write(GeneralConfigLoader::CACHE_FILE, Xor::encryptData(configText()));
    platform.http.hold();
    auto loader = start();
    platform.advance(60s);
    EXPECT_EQ(readyAt, std::vector<std::int64_t>({5000}));
    EXPECT_TRUE(offlineAt.empty());
    EXPECT_EQ(AppSettings::defaultVoice, "bowed");
    platform.http.respondText(HostApi::generalConfigUrl(), configText("true", "", "\"false\""));
    platform.http.release(); // late answers change nothing
    platform.advance(10s);
    EXPECT_EQ(readyAt.size(), 1u);
    EXPECT_EQ(Xor::decryptData(read(GeneralConfigLoader::CACHE_FILE)), configText());
}

TEST_F(GeneralConfigLoaderTest, WithoutACacheEveryAttemptEndsAfterThreeSeconds) {
    platform.http.hold();
    auto loader = start();
    // Attempts at 0, 4.5 and 9 s, the backup at 12 s, each given up after 3 s.
    platform.advance(14999ms);
    EXPECT_TRUE(offlineAt.empty());
    platform.advance(1ms);
    EXPECT_EQ(offlineAt, std::vector<std::int64_t>({15000}));
    EXPECT_EQ(loader->configAttempts(), 4);
    EXPECT_TRUE(readyAt.empty());
}

TEST_F(GeneralConfigLoaderTest, AnAnswerInTimeIsAppliedAndCached) {
    platform.http.respondText(HostApi::generalConfigUrl(), configText());
    platform.http.setLatency(2900ms);
    auto loader = start();
    platform.advance(10s);
    EXPECT_EQ(readyAt, std::vector<std::int64_t>({2900}));
    EXPECT_EQ(Xor::decryptData(read(GeneralConfigLoader::CACHE_FILE)), configText());
    EXPECT_EQ(AppSettings::usageState, "new");
}

} // namespace
} // namespace velmora::testing
