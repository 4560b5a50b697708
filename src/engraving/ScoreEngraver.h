#pragma once

#include "engraving/EngraveContext.h"
#include "engraving/ScorePrimitives.h"
#include "model/ScoreEntry.h"

#include <QList>

namespace velmora::score {

// Lays out a routine's score entry list as positioned primitives: the notation and tablature
// staves, stacked, with the closing bar. Pure layout: no scene, no shared state. The stem
// memory carries over between calls, as it does between routines on screen.
class ScoreEngraver {
public:
    explicit ScoreEngraver(EngraveOptions options) : _options(std::move(options)) {}

    ScoreLayout engrave(const QList<ScoreEntry>& entries, StemMemory& stem) const;

private:
    EngraveOptions _options;
};

} // namespace velmora::score
