#include "platform/testing/FakeHttp.h"

namespace velmora {

HttpResult FakeHttp::answerFor(const QString& url) {
    if (auto it = _once.find(url); it != _once.end() && !it->second.empty()) {
        HttpResult result = std::move(it->second.front());
        it->second.pop_front();
        return result;
    }
    if (auto it = _lasting.find(url); it != _lasting.end())
        return it->second;
    if (_handler) {
        if (std::optional<HttpResult> result = _handler(url))
            return *result;
    }
    return HttpResult::failure(QStringLiteral("no route"));
}

void FakeHttp::get(const QString& url, Callback done, QObject* context) {
    _requests.append(url);
    if (_held) {
        _waiting.push_back({url, std::move(done), context, context != nullptr});
        return;
    }
    deliver(url, std::move(done), context);
}

// The answer is chosen when it is delivered, so scripts set up meanwhile still count.
void FakeHttp::deliver(const QString& url, Callback done, QObject* context) {
    _clock.singleShot(_latency,
                      [this, url, done = std::move(done), ctx = QPointer<QObject>(context),
                       hasCtx = context != nullptr, alive = std::weak_ptr<bool>(_alive)] {
                          if (!alive.lock() || (hasCtx && !ctx))
                              return;
                          done(answerFor(url));
                      });
}

void FakeHttp::release() {
    _held = false;
    std::vector<Held> waiting = std::move(_waiting);
    _waiting.clear();
    for (Held& held : waiting) {
        if (!held.hasContext || held.context)
            deliver(held.url, std::move(held.done), held.context);
    }
}

} // namespace velmora
