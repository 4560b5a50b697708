#include "assets/LogoMandolin.h"

namespace velmora {

LogoMandolin::LogoMandolin() : LogoArt(Emblem::Plucked, QStringLiteral("Mandolin")) {}

} // namespace velmora
