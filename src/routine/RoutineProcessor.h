#pragma once

#include "platform/Result.h"
#include "routine/ProcessedRoutine.h"
#include "routine/RoutineOptions.h"

#include <memory>
#include <pugixml.hpp>

namespace velmora {

// The whole reading of a routine, as on ROUTINE_LOADED: reader, fret-name table, fingering
// search, easy decision, note list, sequence text, compilation, sixteenths and duration.
// Works on its own copy of the document; the store's stays untouched.
class RoutineProcessor {
public:
    RoutineProcessor() = delete;

    // origBpm: the routine's stored tempo (for the duration). Fails only when the document has
    // no notation part.
    static Result<ProcessedRoutine> process(const pugi::xml_document& routine,
                                            const RoutineOptions& options, double origBpm);
};

} // namespace velmora
