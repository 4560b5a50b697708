#pragma once

#include "model/RoutineNote.h"

#include <QString>

#include <optional>
#include <variant>

namespace velmora {

// The data of an AppEvent: nothing, a yes/no, a whole number, a real, a text or a note.
// The to...() readers convert between the plain kinds the way the events need it: the text
// "1" reads as the number 1, a real reads as its whole part, nothing reads as 0 / false / "".
class EventData {
public:
    using Value = std::variant<std::monostate, bool, int, double, QString, RoutineNote>;

    EventData() = default;
    EventData(bool value) : _value(value) {}
    EventData(int value) : _value(value) {}
    EventData(double value) : _value(value) {}
    EventData(const QString& value) : _value(value) {}
    EventData(const char* value) : _value(QString::fromUtf8(value)) {}
    EventData(const RoutineNote& value) : _value(value) {}

    bool isSet() const { return !std::holds_alternative<std::monostate>(_value); }
    bool isBool() const { return std::holds_alternative<bool>(_value); }
    bool isInt() const { return std::holds_alternative<int>(_value); }
    bool isDouble() const { return std::holds_alternative<double>(_value); }
    bool isString() const { return std::holds_alternative<QString>(_value); }
    bool isNote() const { return std::holds_alternative<RoutineNote>(_value); }
    const Value& value() const { return _value; }

    // true only for the yes/no true, a non-zero number, or the text "true" / "1".
    bool toBool() const;
    // A whole number; a text that is not a number gives fallback.
    int toInt(int fallback = 0) const;
    double toDouble(double fallback = 0) const;
    QString toString() const;
    // The note, or nullptr when the data holds none.
    const RoutineNote* note() const { return std::get_if<RoutineNote>(&_value); }

    bool operator==(const EventData&) const = default;

private:
    Value _value;
};

} // namespace velmora
