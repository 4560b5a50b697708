#include "platform/CommandLine.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(CommandLine, StorageIsTakenOutAndOtherOptionsAreKept) {
    const CommandLine line = CommandLine::parse(
        {"--system-host", "127.0.0.1:8080", "--storage", "/tmp/store", "--screenshot=a.png", "-x"});
    EXPECT_EQ(line.storage, "/tmp/store");
    EXPECT_EQ(line.storageRoot(), "/tmp/store");
    EXPECT_EQ(line.rest,
              QStringList({"--system-host", "127.0.0.1:8080", "--screenshot=a.png", "-x"}));
    EXPECT_EQ(line.option("system-host"), "127.0.0.1:8080");
    EXPECT_EQ(line.option("screenshot"), "a.png");
    EXPECT_TRUE(line.hasFlag("screenshot"));
    EXPECT_FALSE(line.hasFlag("storage"));
    EXPECT_EQ(line.option("absent"), "");
}

TEST(CommandLine, EqualsFormAndDefaultRoot) {
    EXPECT_EQ(CommandLine::parse({"--storage=/srv/v"}).storage, "/srv/v");
    const CommandLine none = CommandLine::parse({"--storage"}); // no value: not taken
    EXPECT_TRUE(none.storage.isEmpty());
    EXPECT_FALSE(none.storageRoot().isEmpty());
}
