#include "assets/LogoUkulele.h"

namespace velmora {

LogoUkulele::LogoUkulele() : LogoArt(Emblem::Plucked, QStringLiteral("Ukulele")) {}

} // namespace velmora
