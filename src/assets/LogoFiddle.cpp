#include "assets/LogoFiddle.h"

namespace velmora {

LogoFiddle::LogoFiddle() : LogoArt(Emblem::Violin, QStringLiteral("Fiddle")) {}

} // namespace velmora
