#pragma once

#include "ControlsFixture.h"

namespace velmora::testing {

// The control bar's fixture: a stage of 1280 x 800 on the virtual clock and a loaded content
// store with lesson a of three routines, b of one and c of two.
class SelectorFixture : public ControlsFixture {};

} // namespace velmora::testing
