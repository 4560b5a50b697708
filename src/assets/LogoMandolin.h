#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the mandolin variant.
class LogoMandolin : public LogoArt {
    Q_OBJECT

public:
    LogoMandolin();
};

} // namespace velmora
