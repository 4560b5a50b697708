#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the banjo variant.
class LogoBanjo : public LogoArt {
    Q_OBJECT

public:
    LogoBanjo();
};

} // namespace velmora
