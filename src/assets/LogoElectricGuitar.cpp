#include "assets/LogoElectricGuitar.h"

namespace velmora {

LogoElectricGuitar::LogoElectricGuitar()
    : LogoArt(Emblem::Plucked, QStringLiteral("Electric Guitar")) {}

} // namespace velmora
