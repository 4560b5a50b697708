#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the cello variant.
class LogoCello : public LogoArt {
    Q_OBJECT

public:
    LogoCello();
};

} // namespace velmora
