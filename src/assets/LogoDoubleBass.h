#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the double bass variant.
class LogoDoubleBass : public LogoArt {
    Q_OBJECT

public:
    LogoDoubleBass();
};

} // namespace velmora
