#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the ukulele variant.
class LogoUkulele : public LogoArt {
    Q_OBJECT

public:
    LogoUkulele();
};

} // namespace velmora
