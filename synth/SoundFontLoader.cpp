/*
 * Two counters under one mutex pass work to the loading thread: request() raises _asked, and run()
 * sets _built to the ticket it has served. The thread sleeps while they are equal, and wait()
 * sleeps until they are. A finished bank leaves through one atomic pointer, so taking it needs no
 * mutex.
 */
#include "synth/SoundFontLoader.h"

namespace velmora::synth {

SoundFontLoader::SoundFontLoader(std::string soundFont, double rate,
                                 std::function<void()> beforeOpen)
    : _soundFont(std::move(soundFont)), _rate(rate), _beforeOpen(std::move(beforeOpen)) {}

void SoundFontLoader::stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_thread.joinable())
        _thread.join();
    // After the join, since run() could still store a bank before it.
    delete _ready.exchange(nullptr);
}

void SoundFontLoader::request(std::vector<int> programs) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping)
            return;
        _programs = std::move(programs);
        ++_asked;
    }
    _changed.notify_all();
    if (!_thread.joinable())
        _thread = std::thread([this] { run(); });
}

void SoundFontLoader::wait() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _built == _asked || _stopping; });
}

void SoundFontLoader::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _built != _asked || _stopping; });
        if (_stopping)
            return;
        const std::uint64_t ticket = _asked;
        // Copied because request() may replace the list while the bank is opened unlocked.
        const std::vector<int> programs = _programs;
        lock.unlock();
        if (!programs.empty() && !failed()) {
            if (_beforeOpen)
                _beforeOpen();
            auto bank = GeneralMidiBank::open(_soundFont, _rate, programs);
            if (!bank)
                _failed.store(true, std::memory_order_release);
            delete _ready.exchange(bank.release(), std::memory_order_acq_rel);
        }
        lock.lock();
        // The ticket, not _asked: if requests 2 and 3 arrive during build 1, this stores 1 and the
        // next pass serves 3 alone.
        _built = ticket;
        _changed.notify_all();
    }
}

} // namespace velmora::synth
