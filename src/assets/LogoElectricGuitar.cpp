#include "assets/LogoElectricGuitar.h"

namespace velmora {

LogoElectricGuitar::LogoElectricGuitar()
    : LogoArt(Emblem::Guitar, QStringLiteral("Electric Guitar")) {}

} // namespace velmora
