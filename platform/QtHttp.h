#pragma once

#include "platform/Http.h"

#include <QNetworkAccessManager>

namespace velmora {

// Http on QNetworkAccessManager.
class QtHttp : public Http {
public:
    QtHttp();
    void get(const QString& url, Callback done, QObject* context = nullptr) override;

private:
    QNetworkAccessManager _manager;
};

} // namespace velmora
