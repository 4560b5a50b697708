#pragma once

#include "model/ScoreEntry.h"
#include "routine/NoteSlot.h"
#include "routine/Tuning.h"

#include <QList>
#include <QString>

namespace velmora {

// What the reader makes of a routine document: the tuning in force, the score entry list
// with its note attributes, and the time-signature facts.
struct RoutineScore {
    Tuning tuning;
    int stringsNo = 0;
    int stringOffset = 1;
    QString instrument;
    int fretlimit = 0;
    bool tuningFromConfig = false;
    QList<ScoreEntry> scoreXML;
    std::vector<NoteSlot> noteSlots; // one per note entry, in list order
    int divisions = 0;
    int beats = 0;
    int beatType = 0;
    int wholeBeats = 0;

    bool fileFingering = false; // the file's own tuning and positions are in use
    int minimumFret = 0;        // start fret of the fingering search
    int tabOctaveChange = 0;
    int octaveChange = 0;
};

} // namespace velmora
