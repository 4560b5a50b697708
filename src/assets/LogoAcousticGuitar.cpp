#include "assets/LogoAcousticGuitar.h"

namespace velmora {

LogoAcousticGuitar::LogoAcousticGuitar()
    : LogoArt(Emblem::Plucked, QStringLiteral("Acoustic Guitar")) {}

} // namespace velmora
