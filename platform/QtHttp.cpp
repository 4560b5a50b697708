#include "platform/QtHttp.h"

#include "platform/PlatformTunables.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace velmora {

QtHttp::QtHttp() {
    _manager.setTransferTimeout(int(platform_config::kHttpTransferTimeout.count()));
}

void QtHttp::get(const QString& url, Callback done, QObject* context) {
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty()) {
        // Answer later, as a real request would.
        QMetaObject::invokeMethod(
            &_manager,
            [done = std::move(done), ctx = QPointer<QObject>(context), hasCtx = context != nullptr,
             url] {
                if (!hasCtx || ctx)
                    done(HttpResult::failure(QStringLiteral("invalid address: ") + url));
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = _manager.get(request);
    // An answer beyond the limit is cut off as a failure instead of filling the memory.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        if (received > platform_config::kMaxHttpAnswerBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, done = std::move(done), ctx = QPointer<QObject>(context),
                      hasCtx = context != nullptr] {
                         reply->deleteLater();
                         if (hasCtx && !ctx)
                             return;
                         const QVariant statusAttr =
                             reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
                         if (status == 0) {
                             done(HttpResult::failure(reply->errorString()));
                             return;
                         }
                         // An answer arrived; a status outside 2xx still counts as a failure.
                         HttpResult result = HttpResult::answer(reply->readAll(), status);
                         if (result.ok && reply->error() != QNetworkReply::NoError) {
                             result.ok = false;
                             result.error = reply->errorString();
                         }
                         done(result);
                     });
}

} // namespace velmora
