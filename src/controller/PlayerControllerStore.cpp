/*
 * Answers the player's requests from the DataController singleton, using the lesson and routine
 * selected in AppSettings at the moment of the call.
 */
#include "controller/PlayerControllerStore.h"

#include "controller/DataController.h"
#include "model/AppSettings.h"

namespace velmora {

std::optional<QString> PlayerControllerStore::routineValue(const QString& attribute) const {
    return DataController::getInstance().getContentValue(
        {AppSettings::lesson, AppSettings::routine}, attribute);
}

std::optional<QString> PlayerControllerStore::lessonValue(const QString& attribute) const {
    return DataController::getInstance().getContentValue({AppSettings::lesson}, attribute);
}

// Takes the address of a reference, so this implementation does not return nullptr.
const pugi::xml_document* PlayerControllerStore::routine() const {
    return &DataController::getInstance().routine();
}

void PlayerControllerStore::loadRoutine(const EventData& data) {
    DataController::getInstance().loadRoutine(data);
}

} // namespace velmora
