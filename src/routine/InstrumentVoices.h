#pragma once

#include "synth/Voice.h"

#include <QString>

#include <optional>

namespace velmora {

// Plucked-string voice parameters per instrument (the "pms" voice), with the pitch shift and
// velocity set on each string track.
struct InstrumentVoice {
    synth::PluckedParameters plucked;
    int pitchShift = 0;
    int vel = 128;
};

class InstrumentVoices {
public:
    InstrumentVoices() = delete;
    // The entry of the routine's instrument attribute; none for instruments without one (the
    // violin family).
    static std::optional<InstrumentVoice> find(const QString& instrument);
};

} // namespace velmora
