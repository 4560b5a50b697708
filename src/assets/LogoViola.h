#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the viola variant.
class LogoViola : public LogoArt {
    Q_OBJECT

public:
    LogoViola();
};

} // namespace velmora
