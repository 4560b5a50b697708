#include "assets/LogoBanjo.h"

namespace velmora {

LogoBanjo::LogoBanjo() : LogoArt(Emblem::RoundBody, QStringLiteral("Banjo")) {}

} // namespace velmora
