#include "assets/LogoUkulele.h"

namespace velmora {

LogoUkulele::LogoUkulele() : LogoArt(Emblem::Guitar, QStringLiteral("Ukulele")) {}

} // namespace velmora
