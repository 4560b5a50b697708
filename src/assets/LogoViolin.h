#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the violin variant.
class LogoViolin : public LogoArt {
    Q_OBJECT

public:
    LogoViolin();
};

} // namespace velmora
