#include "events/EventData.h"

#include <cmath>

namespace velmora {

namespace {
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

bool EventData::toBool() const {
    return std::visit(
        Overloaded{
            [](std::monostate) { return false; },
            [](bool v) { return v; },
            [](int v) { return v != 0; },
            [](double v) { return v != 0 && !std::isnan(v); },
            [](const QString& v) { return v == QLatin1String("true") || v == QLatin1String("1"); },
            [](const RoutineNote&) { return true; },
        },
        _value);
}

int EventData::toInt(int fallback) const {
    return std::visit(Overloaded{
                          [&](std::monostate) { return fallback; },
                          [](bool v) { return v ? 1 : 0; },
                          [](int v) { return v; },
                          [&](double v) {
                              return std::isfinite(v) && std::abs(v) < 2147483647.0 ? int(v)
                                                                                    : fallback;
                          },
                          [&](const QString& v) {
                              bool ok = false;
                              const int n = v.trimmed().toInt(&ok);
                              if (ok)
                                  return n;
                              const double d = v.trimmed().toDouble(&ok);
                              return ok && std::abs(d) < 2147483647.0 ? int(d) : fallback;
                          },
                          [&](const RoutineNote&) { return fallback; },
                      },
                      _value);
}

double EventData::toDouble(double fallback) const {
    return std::visit(Overloaded{
                          [&](std::monostate) { return fallback; },
                          [](bool v) { return v ? 1.0 : 0.0; },
                          [](int v) { return double(v); },
                          [](double v) { return v; },
                          [&](const QString& v) {
                              bool ok = false;
                              const double d = v.trimmed().toDouble(&ok);
                              return ok ? d : fallback;
                          },
                          [&](const RoutineNote&) { return fallback; },
                      },
                      _value);
}

QString EventData::toString() const {
    return std::visit(
        Overloaded{
            [](std::monostate) { return QString(); },
            [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); },
            [](int v) { return QString::number(v); },
            [](double v) { return QString::number(v); },
            [](const QString& v) { return v; },
            [](const RoutineNote& n) { return n.step + n.acc + QString::number(n.octave); },
        },
        _value);
}

} // namespace velmora
