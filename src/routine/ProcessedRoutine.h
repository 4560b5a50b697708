#pragma once

#include "model/FretNote.h"
#include "model/RoutineNote.h"
#include "routine/RoutineScore.h"
#include "synth/Sequence.h"

#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace velmora {

// A routine made ready to show and play: the reader's results, the fret-name table, the easy
// decision, the note list, the sequence text and its compiled form.
struct ProcessedRoutine {
    std::shared_ptr<pugi::xml_document> document; // owns the entries' elements
    RoutineScore score;
    std::vector<std::vector<FretNote>> fretNotes;
    bool easy = false;
    QList<RoutineNote> notes;
    std::string mml;
    std::shared_ptr<const synth::Sequence> sequence; // null when the text did not compile
    QString compileError;
    int ticks = 0;    // sequence length in sixteenths
    int duration = 0; // whole seconds at the stored tempo
};

} // namespace velmora
