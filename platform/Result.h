#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace velmora {

// A value or an error text; the way failures cross component borders (never as exceptions).
template <class T> class Result {
public:
    static Result success(T value) { return Result(std::move(value), QString()); }
    static Result failure(QString error) { return Result(std::nullopt, std::move(error)); }

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *_value; }
    T& value() { return *_value; }
    T valueOr(T fallback) const { return _value ? *_value : std::move(fallback); }
    const QString& error() const { return _error; }

private:
    Result(std::optional<T> value, QString error)
        : _value(std::move(value)), _error(std::move(error)) {}
    std::optional<T> _value;
    QString _error;
};

// Success or an error text, for operations without a value.
class Status {
public:
    static Status success() { return Status(QString(), true); }
    static Status failure(QString error) { return Status(std::move(error), false); }

    bool ok() const { return _ok; }
    explicit operator bool() const { return _ok; }
    const QString& error() const { return _error; }

private:
    Status(QString error, bool ok) : _error(std::move(error)), _ok(ok) {}
    QString _error;
    bool _ok;
};

} // namespace velmora
