#pragma once

#include <QString>

namespace velmora {

// Base of everything sent through an EventBus: a type text names the event.
class Event {
public:
    explicit Event(QString type) : _type(std::move(type)) {}
    virtual ~Event() = default;
    const QString& type() const { return _type; }

private:
    QString _type;
};

} // namespace velmora
