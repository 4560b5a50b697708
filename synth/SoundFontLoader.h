#pragma once

#include "synth/GeneralMidiBank.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::synth {

// Opens General MIDI banks on a thread of its own (started by the first request), so neither
// the control side nor the render side ever waits for the SoundFont. The control side asks for
// the programs a bank must hold; the render side takes the newest bank built. A request
// without programs builds nothing. A bank not taken before a newer one is built is freed
// here, unseen.
class SoundFontLoader {
public:
    // `beforeOpen` (may be empty) runs on the loading thread before each bank is opened.
    SoundFontLoader(std::string soundFont, double rate, std::function<void()> beforeOpen);
    ~SoundFontLoader() { stop(); }
    SoundFontLoader(const SoundFontLoader&) = delete;
    SoundFontLoader& operator=(const SoundFontLoader&) = delete;

    // Control side: builds a bank holding `programs` (the newest request wins).
    void request(std::vector<int> programs);
    // Waits for a bank being opened, ends the thread and frees the bank not taken. No request
    // is served after it.
    void stop();
    // Control side: true once a request was made.
    bool started() const { return _thread.joinable(); }
    // Control side: blocks until the last request is built (or failed) and ready to be taken.
    void wait();
    // True once the SoundFont could not be opened.
    bool failed() const { return _failed.load(std::memory_order_acquire); }

    // Render side: the newest bank built since the last call, or null; the caller owns it.
    GeneralMidiBank* take() noexcept { return _ready.exchange(nullptr, std::memory_order_acq_rel); }

private:
    void run();

    const std::string _soundFont;
    const double _rate;
    const std::function<void()> _beforeOpen;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<int> _programs; // of the newest request
    std::uint64_t _asked = 0, _built = 0;
    bool _stopping = false;
    std::atomic<bool> _failed{false};
    std::atomic<GeneralMidiBank*> _ready{nullptr};
    std::thread _thread;
};

} // namespace velmora::synth
