#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the electric guitar variant.
class LogoElectricGuitar : public LogoArt {
    Q_OBJECT

public:
    LogoElectricGuitar();
};

} // namespace velmora
