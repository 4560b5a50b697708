#pragma once

#include "model/ScoreEntry.h"
#include "routine/FretTable.h"
#include "routine/NoteSlot.h"

#include <QList>

namespace velmora {

// Places every sounding note of the score entry list on a string and fret: the first place in
// candidate order (lowest fret at or above the minimum, then the highest-sounding string) whose
// written name matches, with the notes of one chord on different strings within the fret span;
// a chord that cannot be completed moves its earlier notes on (depth-first). Results go to
// easyString/easyFret in easy mode, otherwise to string/fret (-1/-1 when nothing fits).
class FingeringSearch {
public:
    struct Settings {
        int minimumFret = 0;
        int fretSpan = 3;
        bool easyMode = false;
    };

    // Candidate tests one chord may spend on renewed searches before its remaining notes are
    // placed without moving the earlier ones (only reached by chords no instrument can play).
    static constexpr long long chordBudget = 2'000'000;

    FingeringSearch() = delete;

    static void run(const QList<ScoreEntry>& entries, const FretTable& table,
                    const Settings& settings);
    // The same over the note noteSlots of the entry list.
    static void run(const std::vector<NoteSlot>& noteSlots, const FretTable& table,
                    const Settings& settings);
};

// Whether the easy fingering is offered: only with the file fingering in use and easyOn, when
// every sounding note has an easy position and at least one differs from the file's.
class EasyDecision {
public:
    EasyDecision() = delete;
    static bool decide(const QList<ScoreEntry>& entries, bool fileFingering, bool easyOn);
    static bool decide(const std::vector<NoteSlot>& noteSlots, bool fileFingering, bool easyOn);
};

} // namespace velmora
