/*
 * Tests a host text against one pattern for the whole form, then checks the port as a number,
 * because five digits alone would let "host:70000" through.
 */
#include "controller/HostAddress.h"

#include <QRegularExpression>

namespace velmora {

bool HostAddress::isValid(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*)(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    if (match.capturedLength(2) == 0)
        return true;
    const int port = match.captured(2).toInt();
    return port >= 1 && port <= 65535;
}

} // namespace velmora
