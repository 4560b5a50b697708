#pragma once

#include "routine/RoutineOptions.h"

#include <QStringList>

#include <pugixml.hpp>

namespace velmora {

// Finds what the player could not use in a routine document, or would show or play wrongly:
// no tablature part, tablature measures or notes that do not match the notation part, a
// missing divisions value, durations of 0, values that do not read as numbers, chords whose
// notes differ in duration, note values without an exact length, notes without a fingering
// under the routine's tuning (or whose tablature position sounds another pitch), and a
// sequence that does not compile. One line per problem, without the file name.
class RoutineChecker {
public:
    RoutineChecker() = delete;
    static QStringList check(const pugi::xml_document& routine, const RoutineOptions& options);
    // Problems of a routine's attributes in the lesson tree (numbers, tuning text).
    static QStringList checkAttributes(const pugi::xml_node& routineElement);
};

} // namespace velmora
