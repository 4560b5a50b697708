#include "assets/LogoBouzouki.h"

namespace velmora {

LogoBouzouki::LogoBouzouki() : LogoArt(Emblem::Plucked, QStringLiteral("Bouzouki")) {}

} // namespace velmora
