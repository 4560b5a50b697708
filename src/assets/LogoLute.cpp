#include "assets/LogoLute.h"

namespace velmora {

LogoLute::LogoLute() : LogoArt(Emblem::Plucked, QStringLiteral("Lute")) {}

} // namespace velmora
