#include "platform/EventStage.h"

namespace velmora {

EventStage::EventStage(QObject* parent) : QObject(parent) {}

EventStage::~EventStage() = default;

} // namespace velmora
