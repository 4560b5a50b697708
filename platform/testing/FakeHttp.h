#pragma once

#include "platform/Clock.h"
#include "platform/Http.h"

#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace velmora {

// Scripted Http for tests. Answers are looked up per exact URL: first the queue of one-time
// answers, then the lasting answer, then the handler; a URL with none of them fails as a
// transport failure ("no route"). Every request URL is recorded in order. Answers arrive on
// the clock after latency (0: as the next event) and are chosen at that moment.
class FakeHttp : public Http {
public:
    using Handler = std::function<std::optional<HttpResult>(const QString& url)>;

    explicit FakeHttp(Clock& clock) : _clock(clock) {}

    void get(const QString& url, Callback done, QObject* context = nullptr) override;

    // Lasting answer for url.
    void respond(const QString& url, HttpResult result) { _lasting[url] = std::move(result); }
    void respondText(const QString& url, const QString& text, int status = 200) {
        respond(url, HttpResult::answer(text.toUtf8(), status));
    }
    // One-time answers for url, used in order before the lasting one.
    void respondOnce(const QString& url, HttpResult result) {
        _once[url].push_back(std::move(result));
    }
    void failOnce(const QString& url) { respondOnce(url, HttpResult::failure("refused")); }
    // Asked for URLs without a scripted answer; nullopt means a transport failure.
    void setHandler(Handler handler) { _handler = std::move(handler); }
    void setLatency(std::chrono::milliseconds latency) { _latency = latency; }
    // While held, requests wait (still recorded) until release().
    void hold() { _held = true; }
    void release();

    const QStringList& requests() const { return _requests; }
    int requestCount(const QString& url) const { return int(_requests.count(url)); }
    void clearRequests() { _requests.clear(); }

private:
    HttpResult answerFor(const QString& url);
    void deliver(const QString& url, Callback done, QObject* context);

    Clock& _clock;
    std::map<QString, HttpResult> _lasting;
    std::map<QString, std::deque<HttpResult>> _once;
    Handler _handler;
    std::chrono::milliseconds _latency{0};
    QStringList _requests;
    bool _held = false;
    struct Held {
        QString url;
        Callback done;
        QPointer<QObject> context;
        bool hasContext;
    };
    std::vector<Held> _waiting;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true); // guards queued answers
};

} // namespace velmora
