#include "assets/LogoBassGuitar.h"

namespace velmora {

LogoBassGuitar::LogoBassGuitar() : LogoArt(Emblem::Plucked, QStringLiteral("Bass Guitar")) {}

} // namespace velmora
