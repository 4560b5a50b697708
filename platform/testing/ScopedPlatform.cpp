#include "platform/testing/ScopedPlatform.h"

namespace velmora {

ScopedPlatform::ScopedPlatform() {
    files = std::make_unique<Files>(storage.path(), clock);
    Platform::install({&clock, &http, files.get(), &device, &audio, &microphone});
}

ScopedPlatform::~ScopedPlatform() {
    Platform::uninstall();
}

} // namespace velmora
