#pragma once

#include "assets/LogoArt.h"

namespace velmora {

// The logo of the fiddle variant.
class LogoFiddle : public LogoArt {
    Q_OBJECT

public:
    LogoFiddle();
};

} // namespace velmora
