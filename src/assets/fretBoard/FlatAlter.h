#pragma once

#include "assets/fretBoard/PathArt.h"

namespace velmora {

// The flat sign of a note marker: 11 px wide, drawn from y = -15 to 5 about its origin.
class FlatAlter : public PathArt {
    Q_OBJECT

public:
    FlatAlter();
};

} // namespace velmora
