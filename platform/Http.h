#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace velmora {

// The outcome of an HTTP GET. ok: a 2xx answer arrived; otherwise a transport failure
// (no connection, timeout, bad address) or an error status, with error saying which.
struct HttpResult {
    bool ok = false;
    int status = 0; // HTTP status code, 0 when no answer came
    QByteArray body;
    QString error;

    QString text() const { return QString::fromUtf8(body); }

    static HttpResult answer(QByteArray body, int status = 200) {
        return {status >= 200 && status < 300, status, std::move(body),
                status >= 200 && status < 300 ? QString()
                                              : QStringLiteral("HTTP status %1").arg(status)};
    }
    static HttpResult failure(QString error) { return {false, 0, {}, std::move(error)}; }
};

// HTTP GET. The result arrives as a later event on the UI thread, never inside get(); it is
// dropped when context has been destroyed meanwhile.
class Http {
public:
    using Callback = std::function<void(const HttpResult&)>;

    virtual ~Http() = default;
    virtual void get(const QString& url, Callback done, QObject* context = nullptr) = 0;

    // Percent-encoding of a query value (everything but A-Z a-z 0-9 - . _ ~, as UTF-8).
    static QString urlEncode(const QString& value);
};

} // namespace velmora
