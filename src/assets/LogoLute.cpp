#include "assets/LogoLute.h"

namespace velmora {

LogoLute::LogoLute() : LogoArt(Emblem::Lute, QStringLiteral("Lute")) {}

} // namespace velmora
