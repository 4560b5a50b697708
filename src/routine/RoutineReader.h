#pragma once

#include "platform/Result.h"
#include "routine/RoutineOptions.h"
#include "routine/RoutineScore.h"

#include <pugixml.hpp>

namespace velmora {

// Reads a routine document: the tuning in force, the score entry list (clef, time, note and
// measure entries with their startX), the attributes added to every note of the notation part
// (index, fret, string, easyFret, easyString, x, chord marks) and the time-signature facts.
// The document is changed in memory: notes get their attributes, and the clef, time and
// measure elements of the entry list are kept in it, after its root element.
class RoutineReader {
public:
    RoutineReader() = delete;

    // Name of the element, after the root, that holds the entry list's own elements.
    static constexpr const char* entriesHolder = "velmora-score-entries";

    // Reads the document in place. Fails only when the document has no part to read.
    static Result<RoutineScore> read(pugi::xml_document& document, const RoutineOptions& options);
    // Reads routine without changing it: work gets a copy of its notation part, which the
    // entry list then refers to (the tablature part is only read).
    static Result<RoutineScore> read(const pugi::xml_document& routine, pugi::xml_document& work,
                                     const RoutineOptions& options);

    // The notation part (the root's first part) and the tablature part (its second).
    static pugi::xml_node notationPart(const pugi::xml_document& document);
    static pugi::xml_node tablaturePart(const pugi::xml_document& document);

private:
    static Result<RoutineScore> readParts(pugi::xml_document& document, pugi::xml_node notation,
                                          const pugi::xml_node& tablature,
                                          const RoutineOptions& options);
};

} // namespace velmora
