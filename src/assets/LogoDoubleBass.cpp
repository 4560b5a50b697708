#include "assets/LogoDoubleBass.h"

namespace velmora {

LogoDoubleBass::LogoDoubleBass() : LogoArt(Emblem::Cello, QStringLiteral("Double Bass")) {}

} // namespace velmora
