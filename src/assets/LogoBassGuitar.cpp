#include "assets/LogoBassGuitar.h"

namespace velmora {

LogoBassGuitar::LogoBassGuitar() : LogoArt(Emblem::Guitar, QStringLiteral("Bass Guitar")) {}

} // namespace velmora
