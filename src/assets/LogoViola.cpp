#include "assets/LogoViola.h"

namespace velmora {

LogoViola::LogoViola() : LogoArt(Emblem::Violin, QStringLiteral("Viola")) {}

} // namespace velmora
