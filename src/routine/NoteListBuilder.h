#pragma once

#include "model/RoutineNote.h"
#include "model/ScoreEntry.h"
#include "routine/NoteSlot.h"

#include <QList>

#include <pugixml.hpp>

namespace velmora {

// Builds the RoutineNote list from the note entries of the score entry list, in list order.
// A note's value counts its duration against the whole note (4 x divisions duration units)
// in every time signature: type = whole / duration when that is exact, otherwise
// 3 x whole / (2 x duration) (fraction cut) with a dot. A duration of 0 or less gives type 0.
class NoteListBuilder {
public:
    NoteListBuilder() = delete;

    static RoutineNote xmlToNote(const pugi::xml_node& note, int divisions);
    static QList<RoutineNote> build(const QList<ScoreEntry>& entries, int divisions);
    static QList<RoutineNote> build(const std::vector<NoteSlot>& noteSlots, int divisions);
};

} // namespace velmora
