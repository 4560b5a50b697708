#pragma once

#include "assets/fretBoard/PathArt.h"

namespace velmora {

// The sharp sign of a note marker: 12 px wide, drawn from y = -15 to 5 about its origin.
class SharpAlter : public PathArt {
    Q_OBJECT

public:
    SharpAlter();
};

} // namespace velmora
