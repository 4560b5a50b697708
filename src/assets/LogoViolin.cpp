#include "assets/LogoViolin.h"

namespace velmora {

LogoViolin::LogoViolin() : LogoArt(Emblem::Violin, QStringLiteral("Violin")) {}

} // namespace velmora
