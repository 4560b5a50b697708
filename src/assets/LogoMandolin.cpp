#include "assets/LogoMandolin.h"

namespace velmora {

LogoMandolin::LogoMandolin() : LogoArt(Emblem::RoundBody, QStringLiteral("Mandolin")) {}

} // namespace velmora
