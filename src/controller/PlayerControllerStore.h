#pragma once

#include "controller/PlayerControllerPorts.h"

namespace velmora {

// The player's view of the content store (DataController::getInstance()).
class PlayerControllerStore : public PlayerContent {
public:
    std::optional<QString> routineValue(const QString& attribute) const override;
    std::optional<QString> lessonValue(const QString& attribute) const override;
    const pugi::xml_document* routine() const override;
    void loadRoutine(const EventData& data) override;
};

} // namespace velmora
