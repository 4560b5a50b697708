#include "platform/testing/FakeHttp.h"

#include "platform/VirtualClock.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

TEST(FakeHttp, ScriptedAnswersInOrderThenLastingThenHandlerThenFailure) {
    VirtualClock clock;
    FakeHttp http(clock);
    const QString config = "http://host/config.php";
    http.failOnce(config);
    http.respondOnce(config, HttpResult::answer("teapot", 418));
    http.respondText(config, "lasting");
    http.setHandler([](const QString& url) -> std::optional<HttpResult> {
        if (url.endsWith(".zip"))
            return HttpResult::answer("PK");
        return std::nullopt;
    });
    QStringList got;
    auto record = [&](const HttpResult& r) {
        got << (r.ok ? r.text() : QString("fail:%1").arg(r.status));
    };
    for (int i = 0; i < 4; ++i)
        http.get(config, record);
    http.get("http://host/pack.zip", record);
    http.get("http://host/unknown", record);
    EXPECT_TRUE(got.isEmpty());
    clock.runPending();
    EXPECT_EQ(got, QStringList({"fail:0", "fail:418", "lasting", "lasting", "PK", "fail:0"}));
    EXPECT_EQ(http.requests().size(), 6);
    EXPECT_EQ(http.requestCount(config), 4);
    EXPECT_EQ(http.requests().last(), "http://host/unknown");
}

TEST(FakeHttp, LatencyHoldAndContext) {
    VirtualClock clock;
    FakeHttp http(clock);
    http.respondText("u", "x");
    http.setLatency(100ms);
    int answers = 0;
    http.get("u", [&](const HttpResult&) { ++answers; });
    clock.advance(99ms);
    EXPECT_EQ(answers, 0);
    clock.advance(1ms);
    EXPECT_EQ(answers, 1);

    http.hold();
    auto* context = new QObject;
    http.get("u", [&](const HttpResult&) { ++answers; });
    http.get(
        "u", [&](const HttpResult&) { ++answers; }, context);
    clock.advance(1000ms);
    EXPECT_EQ(answers, 1);
    delete context;
    http.release();
    clock.advance(100ms);
    EXPECT_EQ(answers, 2);
}
