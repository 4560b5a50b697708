#include "platform/Http.h"

#include <QUrl>

namespace velmora {

QString Http::urlEncode(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace velmora
