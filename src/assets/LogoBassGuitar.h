#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the bass guitar variant.
class LogoBassGuitar : public LogoArt {
    Q_OBJECT

public:
    LogoBassGuitar();
};

} // namespace velmora
