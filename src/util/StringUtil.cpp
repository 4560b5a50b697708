#include "util/StringUtil.h"

#include <cmath>
#include <random>

namespace velmora {

QString StringUtil::timeString(double seconds) {
    const long long whole =
        std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    return QString::number(whole / 60) + QLatin1Char(':') + addZero(QString::number(whole % 60));
}

QString StringUtil::addZero(const QString& text) {
    return text.size() == 2 ? text : QStringLiteral("0") + text;
}

QString StringUtil::random(int count) {
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    QString text;
    text.reserve(std::max(0, count));
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'0' + digit(engine)));
    return text;
}

} // namespace velmora
