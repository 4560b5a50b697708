#include "assets/LogoMandolin.h"

namespace velmora {

LogoMandolin::LogoMandolin() : LogoArt(Emblem::Lute, QStringLiteral("Mandolin")) {}

} // namespace velmora
