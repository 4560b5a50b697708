#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the bouzouki variant.
class LogoBouzouki : public LogoArt {
    Q_OBJECT

public:
    LogoBouzouki();
};

} // namespace velmora
