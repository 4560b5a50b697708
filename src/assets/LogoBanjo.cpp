#include "assets/LogoBanjo.h"

namespace velmora {

LogoBanjo::LogoBanjo() : LogoArt(Emblem::Plucked, QStringLiteral("Banjo")) {}

} // namespace velmora
