#include "assets/LogoCello.h"

namespace velmora {

LogoCello::LogoCello() : LogoArt(Emblem::Cello, QStringLiteral("Cello")) {}

} // namespace velmora
