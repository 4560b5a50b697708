#include "assets/LogoAcousticGuitar.h"

namespace velmora {

LogoAcousticGuitar::LogoAcousticGuitar()
    : LogoArt(Emblem::Guitar, QStringLiteral("Acoustic Guitar")) {}

} // namespace velmora
