#include "controller/routine/RoutineOptions.h"

#include "model/AppSettings.h"

namespace velmora {

RoutineOptions RoutineOptions::fromSettings(const std::function<QString(const char*)>& attribute) {
    RoutineOptions o;
    o.tuning = attribute("tuning");
    o.minimumEasyFret = attribute("minimumEasyFret");
    o.invertStrings = attribute("invertStrings");
    o.instrument = attribute("instrument");
    o.fretlimit = attribute("fretlimit");
    o.tabOctaveChange = attribute("tabOctaveChange");
    o.octaveChange = attribute("octaveChange");
    o.alternateTuning = AppSettings::alternateTuning;
    if (!AppSettings::supportedTunings.tunings.isEmpty())
        o.standardTuning = AppSettings::supportedTunings.tunings.first();
    o.globalMinimumFret = AppSettings::globalMinimumFret;
    o.globalFretSpan = AppSettings::globalFretSpan;
    o.easyOn = AppSettings::easyOn;
    o.globalTabOctaveChange = AppSettings::globalTabOctaveChange;
    return o;
}

} // namespace velmora
