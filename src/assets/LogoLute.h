#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the lute variant.
class LogoLute : public LogoArt {
    Q_OBJECT

public:
    LogoLute();
};

} // namespace velmora
