#pragma once

#include "platform/Files.h"
#include "platform/HeadlessDevice.h"
#include "platform/Platform.h"
#include "platform/VirtualClock.h"
#include "platform/testing/FakeAudio.h"
#include "platform/testing/FakeHttp.h"
#include "platform/testing/FakeMicrophone.h"

#include <QTemporaryDir>

#include <memory>

namespace velmora {

// Installs test doubles for its lifetime: a VirtualClock, a FakeHttp, a FakeAudio, a
// HeadlessDevice, a FakeMicrophone (silent) and Files rooted in a fresh temporary folder
// (removed afterwards). Uninstalls them when it ends; only one may exist at a time.
class ScopedPlatform {
public:
    ScopedPlatform();
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

    VirtualClock clock;
    FakeHttp http{clock};
    FakeAudio audio{clock};
    HeadlessDevice device;
    FakeMicrophone microphone{clock};
    QTemporaryDir storage;
    std::unique_ptr<Files> files;

    // Advances the virtual clock (shortcut for clock.advance).
    void advance(std::chrono::milliseconds ms) { clock.advance(ms); }
};

} // namespace velmora
