#pragma once

#include <QString>

#include <optional>

namespace velmora {

// Everything outside the routine file that shapes how it is read: the routine's attributes
// in the lesson tree (texts as stored, "" when absent) and the user's and the
// configuration's settings.
struct RoutineOptions {
    QString tuning;
    QString minimumEasyFret;
    QString invertStrings;
    QString instrument;
    QString fretlimit;
    QString tabOctaveChange;
    QString octaveChange;

    QString alternateTuning;
    std::optional<QString> standardTuning; // entry 0 of the supported tunings, when any
    int globalMinimumFret = 0;
    int globalFretSpan = 3;
    bool easyOn = false;
    int globalTabOctaveChange = 0;
};

} // namespace velmora
