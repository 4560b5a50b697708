#include "platform/Microphone.h"

#include <algorithm>

namespace velmora {

Microphone::~Microphone() = default;

Microphone::Tap Microphone::start(BlockHandler onBlock) {
    const Tap tap = _nextTap++;
    User user{tap, onBlock ? std::move(onBlock) : BlockHandler([](std::span<const float>) {})};
    // A user started during a delivery joins after it (the list must not move meanwhile).
    (_delivering ? _joining : _users).push_back(std::move(user));
    if (++_active == 1) {
        _meter.reset();
        startCapture();
    }
    return tap;
}

void Microphone::stop(Tap tap) {
    const auto match = [tap](const User& u) { return u.tap == tap && !u.stopped; };
    if (const auto joining = std::find_if(_joining.begin(), _joining.end(), match);
        joining != _joining.end()) {
        _joining.erase(joining);
    } else {
        const auto it = std::find_if(_users.begin(), _users.end(), match);
        if (it == _users.end())
            return;
        if (_delivering)
            it->stopped = true; // removed once the delivery ends
        else
            _users.erase(it);
    }
    if (--_active == 0) {
        stopCapture();
        _meter.reset();
    }
}

double Microphone::activityLevel() const {
    return isCapturing() ? _meter.level() : 0.0;
}

void Microphone::setSilenceLevel(int level) {
    _silenceLevel = std::clamp(level, 0, 100);
}

void Microphone::deliver(std::span<const float> block) {
    if (!isCapturing() || _delivering)
        return;
    _meter.process(block);
    _delivering = true;
    for (User& user : _users) {
        if (!user.stopped)
            user.onBlock(block);
    }
    _delivering = false;
    std::erase_if(_users, [](const User& u) { return u.stopped; });
    for (User& user : _joining)
        _users.push_back(std::move(user));
    _joining.clear();
}

} // namespace velmora
