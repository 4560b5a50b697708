#include "assets/LogoBouzouki.h"

namespace velmora {

LogoBouzouki::LogoBouzouki() : LogoArt(Emblem::Lute, QStringLiteral("Bouzouki")) {}

} // namespace velmora
