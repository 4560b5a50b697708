#include "platform/QtHttp.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

using namespace velmora;

namespace {
// A loopback server on a free port, run on its own thread for the fixture's lifetime.
struct HttpTest : ::testing::Test {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    QtHttp http;

    void SetUp() override {
        server.Get("/isalive.php", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("true", "text/plain");
        });
        server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x00\x01\xFEZ", 4), "application/zip");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("q"), "text/plain; charset=utf-8");
        });
        server.set_keep_alive_max_count(1); // close after each answer, so stop() is quick
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop() before the accept loop runs would be lost and join() would hang.
        while (!server.is_running())
            std::this_thread::yield();
    }
    void TearDown() override {
        server.stop();
        if (thread.joinable())
            thread.join();
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
    }
    HttpResult fetch(const QString& address) {
        HttpResult result = HttpResult::failure("no answer in time");
        QEventLoop loop;
        bool answered = false;
        http.get(address, [&](const HttpResult& r) {
            result = r;
            answered = true;
            loop.quit();
        });
        EXPECT_FALSE(answered); // never inside get()
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return result;
    }
};
} // namespace

TEST_F(HttpTest, AnswerAsTextAndAsBytes) {
    HttpResult text = fetch(url("/isalive.php"));
    EXPECT_TRUE(text.ok) << text.error.toStdString();
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.text(), "true");
    HttpResult bytes = fetch(url("/bytes"));
    EXPECT_TRUE(bytes.ok);
    EXPECT_EQ(bytes.body, QByteArray("\x00\x01\xFEZ", 4));
}

TEST_F(HttpTest, ErrorStatusCountsAsFailure) {
    HttpResult result = fetch(url("/missing"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 404);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST_F(HttpTest, RefusedConnectionAndBadAddressAreTransportFailures) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    HttpResult refused = fetch(QStringLiteral("http://127.0.0.1:%1/isalive.php").arg(closedPort));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.isEmpty());
    HttpResult bad = fetch("not a url");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.status, 0);
}

TEST_F(HttpTest, EncodedQueryValuesArriveIntact) {
    const QString values[] = {"plain", "a b&c=d+e", QString::fromUtf8("\u00e9t\u00e9 \u266f/?#%")};
    for (const QString& value : values) {
        HttpResult r = fetch(url("/echo?q=" + Http::urlEncode(value)));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.text(), value);
    }
}

TEST(UrlEncode, PercentEncodesEverythingButUnreservedCharacters) {
    const std::pair<QString, QString> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"x@y.example", "x%40y.example"},
        {"&=+/?#", "%26%3D%2B%2F%3F%23"},
        {QString::fromUtf8("\u00e9"), "%C3%A9"},
    };
    for (const auto& [value, encoded] : cases)
        EXPECT_EQ(Http::urlEncode(value), encoded);
}
