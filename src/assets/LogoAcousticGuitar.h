#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the acoustic guitar variant.
class LogoAcousticGuitar : public LogoArt {
    Q_OBJECT

public:
    LogoAcousticGuitar();
};

} // namespace velmora
